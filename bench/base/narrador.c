/* Baseline: three words read with scanf and a story written with printf. */
#include <stdio.h>

int main(void) {
    char nombre[100] = "", apellido[100] = "", lugar[100] = "";
    puts("== VIDAFICTA ==\n");
    printf("¿Cuál es tu nombre?\n> ");
    /* The width leaves room for the terminator. Reading stops at white space, so a second word
       typed here answers the next question. */
    scanf("%99s", nombre);
    printf("¿Cuál es tu apellido?\n> ");
    scanf("%99s", apellido);
    printf("Dime un lugar...\n> ");
    scanf("%99s", lugar);
    /* Letters choose the story in groups of five: A to E give 0, P to T give 3, and M gives (77 -
       65) / 5 = 2. Lower-case letters and an empty name reach the default. */
    switch (((signed char)nombre[0] - 65) / 5) {
        case 0: printf("%s %s ha llevado una vida corriente. Nació en %s.", nombre, apellido, lugar); break;
        case 1: printf("%s y su perra caminaban hasta %s. %s iba delante.", nombre, lugar, nombre); break;
        case 2: printf("Una mañana, en %s, %s %s despertó convertido en insecto. ", lugar, nombre, apellido); break;
        case 3: printf("Era un día frío de abril; %s %s entró en %s.", nombre, apellido, lugar); break;
        default: printf("Convencido de que %s podía cambiar, %s %s se unió al M-19.", lugar, nombre, apellido); break;
    }
    putchar('\n');
    return 0;
}
