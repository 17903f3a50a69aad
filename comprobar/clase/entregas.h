// What each student of a class handed in: their folders as a teacher or a course platform
// gives them, and which of their files is which program.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace comprobar {

/// What a file handed in is.
enum class Tipo { c, cxx, python, ejecutable };

/// One file a student handed in.
struct Archivo {
    std::filesystem::path ruta;  // absolute
    std::string nombre;          // as the teacher sees it in the student's folder ("tp/a.c")
    bool propio = true;          // a file of its own, not a link to one elsewhere
    long long tiempo = 0;        // when it was last written, in seconds of the system's clock
};

/// One student, from a folder of their own or from a platform's names.
struct Estudiante {
    std::string nombre;         // without the platform's part
    std::string identificador;  // the platform's number; "" when there is none
    std::vector<Archivo> archivos;
    bool soloTexto = false;               // the platform holds only text typed in its page
    std::vector<std::string> notas = {};  // what is said of their archives
};

/// The students of the class folder `clase`, by name: a folder each (and its files one folder
/// deep), Moodle's folders `Nombre_12345_assignsubmission_file_` (those of one student joined,
/// `_onlinetext_` ones holding no file), or the files Moodle and Canvas name after the student
/// when they download without folders. Hidden files and folders are no one's, and so are links
/// (one may lead anywhere, the teacher's solutions too) and the folders comprobar recorded as
/// its own (carpetasNuestras): their names go in `ajenas`. A file with another name elsewhere
/// (a hard link) or another owner than its folder's is a link too: listed, not taken. An
/// archive (esComprimido) is read as a folder of the same name, put in the class's memory
/// folder. Empty, and `problema` said, when the folder cannot be read or holds no student.
struct Ajenas {
    std::vector<std::string> enlaces, informes;
};
std::vector<Estudiante> estudiantesDe(const std::filesystem::path& clase, Ajenas& ajenas,
                                      std::string& problema);

/// The file comprobar leaves in the folder it writes its pages in, to say so to a person; which
/// folders are its own it knows from its memory, not from a file any folder may hold.
inline constexpr std::string_view kMarcaDeInformes = ".comprobar-informes";

/// Which file is each program's, and what is said of the others.
struct Reparto {
    std::vector<std::optional<std::size_t>> deCadaPrograma;  // an index into the files
    // Per program, why the file taken is that one of its copies, or why none is: "" when
    // there was no choice to make.
    std::vector<std::string> porQue;
    std::vector<std::string> notas;  // one per file not taken: "main.c: no sé de qué programa es"
};

/// The file of `archivos` each of `programas` is taken from. Best is the program's name, the
/// same but for case or blanks, or with a copy's number ("multiplo (1).c", "multiplo-2.c"),
/// then with words around it ("TP1_multiplo.c"), each before the same one folder deep, and
/// last the one source in a folder named as the program; `.c`, C++'s, `.py`, then the
/// executable (named as the program, with `ejecutable` its ending) among equals. Among equal
/// copies the newest: by its time when two seconds or more apart, else by its copy's number
/// (none is the first), else the name nearest the program's; two still equal take neither.
Reparto repartir(const std::vector<Archivo>& archivos, const std::vector<std::string>& programas,
                 std::string_view ejecutable);

/// The kind of a file by its name's ending, `ejecutable` that of an executable.
std::optional<Tipo> tipoDe(std::string_view nombre, std::string_view ejecutable);

}  // namespace comprobar
