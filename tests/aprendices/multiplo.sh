# multiplo in the shell: anything but a whole number is 0, and 0 is a multiple of 0 alone.
entero() {
    case $1 in
        '' | - | *[!0-9-]* | ?*-*) echo 0 ;;
        *) echo "$1" ;;
    esac
}
printf 'Inserte un número\n> '
read -r a
a=$(entero "$a")
printf 'Inserte otro número\n> '
read -r b
b=$(entero "$b")
if [ "$b" -eq 0 ]; then
    [ "$a" -eq 0 ] && es=1 || es=0
elif [ $((a % b)) -eq 0 ]; then
    es=1
else
    es=0
fi
if [ "$es" -eq 1 ]; then echo "$a es múltiplo de $b"; else echo "$a NO es múltiplo de $b"; fi
