// numero_letras in Node: readline over standard input, not as a terminal.
const readline = require('readline');
const NOMBRES = ['uno', 'dos', 'tres', 'cuatro', 'cinco', 'seis', 'siete', 'ocho', 'nueve', 'diez'];
const rl = readline.createInterface({ input: process.stdin, output: process.stdout, terminal: false });
console.log('Ingrese un número entre 1 y 10');
process.stdout.write('> ');
let respondido = false;
function responder(linea) {
  if (respondido) return;
  respondido = true;
  const n = /^\s*[+-]?\d+\s*$/.test(linea) ? Number(linea) : 0;
  console.log(n >= 1 && n <= 10 ? NOMBRES[n - 1] : 'el número ingresado no es válido');
  rl.close();
}
rl.on('line', responder);
rl.on('close', () => responder(''));
