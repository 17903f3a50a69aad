// cuadrado_valor in Java, the line read whole and given to Integer.parseInt: what is not a
// number ends it with an exception.
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;

public class Cuadrado {
    static int square(int n) {
        return n * n;
    }

    public static void main(String[] args) throws IOException {
        BufferedReader entrada = new BufferedReader(new InputStreamReader(System.in));
        System.out.println("Ingrese un número.");
        System.out.print("> ");
        System.out.flush();
        int n = Integer.parseInt(entrada.readLine().trim());
        System.out.println();
        System.out.println("El cuadrado de " + n + " es " + square(n) + ".");
    }
}
