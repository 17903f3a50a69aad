// numero_letras in Node, its prompt written in the handler of the line it asks for: at a
// terminal the "> " shows only once the answer has been typed.
const readline = require('readline');
const NOMBRES = ['uno', 'dos', 'tres', 'cuatro', 'cinco', 'seis', 'siete', 'ocho', 'nueve', 'diez'];
const rl = readline.createInterface({ input: process.stdin, terminal: false });
console.log('Ingrese un número entre 1 y 10');
rl.once('line', (linea) => {
  process.stdout.write('> ');
  const n = Number.parseInt(linea, 10);
  console.log(n >= 1 && n <= 10 ? NOMBRES[n - 1] : 'el número ingresado no es válido');
  rl.close();
});
