# numero_letras in the shell: the first word of the line, named if it is 1 to 10.
printf 'Ingrese un número entre 1 y 10\n> '
read -r n resto
case $n in
    1) echo uno ;; 2) echo dos ;; 3) echo tres ;; 4) echo cuatro ;; 5) echo cinco ;;
    6) echo seis ;; 7) echo siete ;; 8) echo ocho ;; 9) echo nueve ;; 10) echo diez ;;
    *) echo "el número ingresado no es válido" ;;
esac
