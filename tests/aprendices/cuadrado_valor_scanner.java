// cuadrado_valor in Java: Scanner reads the number, square returns it, main writes it.
import java.util.Scanner;

public class Cuadrado {
    static int square(int n) {
        return n * n;
    }

    public static void main(String[] args) {
        Scanner entrada = new Scanner(System.in);
        System.out.println("Ingrese un número.");
        System.out.print("> ");
        System.out.flush();
        int n = 0;
        if (entrada.hasNextInt()) {
            n = entrada.nextInt();
        }
        System.out.println();
        System.out.println("El cuadrado de " + n + " es " + square(n) + ".");
    }
}
