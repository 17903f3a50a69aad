# Mistaken: a divisor of 0 makes bash write "division by 0" on standard error, and it goes on
# to an answer and the status 0.
printf 'Inserte un número\n> '
read -r a
printf 'Inserte otro número\n> '
read -r b
let "resto = a % b"
if [ "$resto" = 0 ]; then echo "$a es múltiplo de $b"; else echo "$a NO es múltiplo de $b"; fi
