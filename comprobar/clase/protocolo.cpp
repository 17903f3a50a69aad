#include "clase/protocolo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>

#include "clase/protocolo_json.h"
#include "juicio/lenguaje.h"

namespace comprobar {

namespace {

using nlohmann::json;

// The request travels as arguments, `nombre=valor` each and then `--` and what runs: arguments
// carry any bytes a path on the system may hold, which JSON would not.
constexpr std::string_view kFinDePeticion = "--";

std::optional<std::size_t> numero(const std::string& texto) {
    std::size_t valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (error != std::errc{} || fin != texto.data() + texto.size()) {
        return std::nullopt;
    }
    return valor;
}

// How a field is read from its value into `campo`: false when the value is not one.
template <auto campo>
bool texto(Peticion& p, const std::string& v) {
    p.*campo = v;
    return true;
}

template <auto campo>
bool entero(Peticion& p, const std::string& v) {
    const auto n = numero(v);
    p.*campo = n.value_or(0);
    return n.has_value();
}

template <auto campo>
bool milisegundos(Peticion& p, const std::string& v) {
    const auto n = numero(v);
    p.*campo = std::chrono::milliseconds(static_cast<long long>(n.value_or(0)));
    return n.has_value();
}

// A flag that is written only when it is set.
template <auto campo>
bool siAcaso(Peticion& p, const std::string& v) {
    p.*campo = v == "si";
    return v == "si";
}

// One field of the request: how it is read from its value, and whether it must be there.
struct Campo {
    std::string_view nombre;
    bool obligado;
    // cppcheck-suppress unusedStructMember ; called through the table
    bool (*poner)(Peticion& p, const std::string& valor);
};

constexpr Campo kCampos[] = {
    {"casos", true, texto<&Peticion::casos>},
    {"programa", true, texto<&Peticion::programa>},
    {"tiempo", true, milisegundos<&Peticion::tiempo>},
    {"cpu", false, milisegundos<&Peticion::cpu>},
    {"memoria", true, entero<&Peticion::memoria>},
    {"sistema", true,
     [](Peticion& p, const std::string& v) {
         p.sistema = v == "windows" ? Sistema::windows : Sistema::linux;
         return v == "linux" || v == "windows";
     }},
    {"lenguaje", true,
     [](Peticion& p, const std::string& v) { return leerLenguaje(v, p.enLenguaje); }},
    {"estricto", true,
     [](Peticion& p, const std::string& v) {
         p.estricto = v == "si";
         return v == "si" || v == "no";
     }},
    {"todo", false, siAcaso<&Peticion::todo>},
    {"sin", false,
     [](Peticion& p, const std::string& v) {
         p.sin.push_back(v);
         return true;
     }},
    {"usuario", false, texto<&Peticion::usuario>},
    {"clave", false, texto<&Peticion::clave>},
    {"aparte", false, siAcaso<&Peticion::aparte>},
    {"desde", false, entero<&Peticion::desde>},
    {"hasta", false,
     [](Peticion& p, const std::string& v) {
         p.hasta = numero(v);
         return p.hasta.has_value();
     }},
    {"gastado", false, milisegundos<&Peticion::gastado>},
    {"corte", false, texto<&Peticion::corte>},
};

// The answer's cases must say what the verdicts mean: a case that passed counts, one that
// depends on a choice or is set apart does not; a time is a time; a counted case that failed,
// and only it, says how.
bool coherente(const CasoDeClase& c) {
    const bool apartado = c.veredicto == Veredicto::eleccion || c.veredicto == Veredicto::deC ||
                          c.veredicto == Veredicto::aparte;
    const bool fallado = c.contado && c.veredicto == Veredicto::mal;
    return (c.veredicto != Veredicto::bien || c.contado) && !(apartado && c.contado) &&
           std::isfinite(c.segundos) && c.segundos >= 0 &&
           fallado == (c.diferencia != Diferencia::ninguna);
}

// Each verdict and its name, both ways.
constexpr std::pair<Veredicto, std::string_view> kVeredictos[] = {{Veredicto::bien, "bien"},
                                                                  {Veredicto::mal, "mal"},
                                                                  {Veredicto::eleccion, "eleccion"},
                                                                  {Veredicto::deC, "de_c"},
                                                                  {Veredicto::aparte, "aparte"}};

std::optional<Veredicto> veredictoLlamado(const std::string& nombre) {
    const auto v = std::find_if(std::begin(kVeredictos), std::end(kVeredictos),
                                [&](const auto& w) { return w.second == nombre; });
    return v == std::end(kVeredictos) ? std::nullopt : std::optional<Veredicto>(v->first);
}

constexpr std::string_view kFormato = "comprobar-respuesta";
// 2: each case says its kind of fault.
constexpr std::uint64_t kVersion = 2;

}  // namespace

std::vector<std::string> enArgumentos(const Peticion& p) {
    std::vector<std::string> r{std::string(kParaLaClase),
                               "casos=" + p.casos,
                               "programa=" + p.programa,
                               "tiempo=" + std::to_string(p.tiempo.count()),
                               "cpu=" + std::to_string(p.cpu.count()),
                               "memoria=" + std::to_string(p.memoria),
                               p.sistema == Sistema::linux ? "sistema=linux" : "sistema=windows",
                               "lenguaje=" + std::string(nombreDelLenguaje(p.enLenguaje)),
                               p.estricto ? "estricto=si" : "estricto=no"};
    if (p.todo) {
        r.emplace_back("todo=si");
    }
    std::transform(p.sin.begin(), p.sin.end(), std::back_inserter(r),
                   [](const std::string& s) { return "sin=" + s; });
    if (p.usuario && p.clave) {
        r.push_back("usuario=" + *p.usuario);
        r.push_back("clave=" + *p.clave);
    }
    if (p.aparte) {
        r.emplace_back("aparte=si");
    }
    if (p.desde > 0) {
        r.push_back("desde=" + std::to_string(p.desde));
    }
    if (p.hasta) {
        r.push_back("hasta=" + std::to_string(*p.hasta));
    }
    if (p.gastado.count() > 0) {
        r.push_back("gastado=" + std::to_string(p.gastado.count()));
    }
    if (!p.corte.empty()) {
        r.push_back("corte=" + p.corte);
    }
    r.emplace_back(kFinDePeticion);
    r.insert(r.end(), p.orden.begin(), p.orden.end());
    return r;
}

std::optional<Peticion> leerPeticion(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] != kParaLaClase) {
        return std::nullopt;
    }
    Peticion p;
    p.cpu = std::chrono::milliseconds{0};  // a request that says no cpu sets no processor limit
    std::size_t obligados = 0, i = 2;
    for (; i < args.size() && args[i] != kFinDePeticion; ++i) {
        const auto igual = args[i].find('=');
        const std::string_view nombre = std::string_view(args[i]).substr(0, igual);
        const auto campo = std::find_if(std::begin(kCampos), std::end(kCampos),
                                        [&](const Campo& c) { return c.nombre == nombre; });
        if (igual == std::string::npos || campo == std::end(kCampos) ||
            !campo->poner(p, args[i].substr(igual + 1))) {
            return std::nullopt;
        }
        obligados += campo->obligado ? 1 : 0;
    }
    const auto deben = std::count_if(std::begin(kCampos), std::end(kCampos),
                                     [](const Campo& c) { return c.obligado; });
    if (i + 1 >= args.size() || obligados != static_cast<std::size_t>(deben) ||
        p.usuario.has_value() != p.clave.has_value()) {
        return std::nullopt;
    }
    p.orden.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    return p;
}

std::size_t Respuesta::contados() const {
    return static_cast<std::size_t>(
        std::count_if(casos.begin(), casos.end(), [](const CasoDeClase& c) { return c.contado; }));
}

std::size_t Respuesta::bien() const {
    return static_cast<std::size_t>(
        std::count_if(casos.begin(), casos.end(),
                      [](const CasoDeClase& c) { return c.veredicto == Veredicto::bien; }));
}

bool Respuesta::terminoMal() const {
    // A crash counts everywhere, whatever the case weighs.
    return std::any_of(casos.begin(), casos.end(),
                       [](const CasoDeClase& c) { return c.terminoMal; });
}

std::string_view nombreDeVeredicto(Veredicto v) {
    const auto w = std::find_if(std::begin(kVeredictos), std::end(kVeredictos),
                                [&](const auto& x) { return x.first == v; });
    return w == std::end(kVeredictos) ? "mal" : w->second;
}

std::string enTexto(const Respuesta& r) {
    json casos = json::array();
    std::transform(r.casos.begin(), r.casos.end(), std::back_inserter(casos),
                   [](const CasoDeClase& c) { return casoEnJson(c, true); });
    const json j = {{"formato", kFormato},
                    {"version", kVersion},
                    {"bien", r.bien()},
                    {"cuentan", r.contados()},
                    {"casos", std::move(casos)}};
    // A case's name is a table's, which may hold any bytes: never a reason to throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

json casoEnJson(const CasoDeClase& c, bool conTerminoMal) {
    json r = {{"nombre", c.nombre},
              {"veredicto", nombreDeVeredicto(c.veredicto)},
              {"razon", c.razon},
              {"cuenta", c.contado}};
    if (conTerminoMal) {
        r["termino_mal"] = c.terminoMal;
    }
    r["segundos"] = c.segundos;
    r["diferencia"] = nombreDeDiferencia(c.diferencia);
    return r;
}

std::optional<CasoDeClase> casoDeJson(const json& c) {
    const auto v = veredictoLlamado(c.at("veredicto").get<std::string>());
    const auto d = diferenciaLlamada(c.at("diferencia").get<std::string>());
    CasoDeClase r{c.at("nombre").get<std::string>(), v.value_or(Veredicto::mal),
                  c.at("razon").get<std::string>(),  c.at("cuenta").get<bool>(),
                  c.at("termino_mal").get<bool>(),   c.at("segundos").get<double>(),
                  d.value_or(Diferencia::ninguna)};
    if (!v || !d || !coherente(r)) {
        return std::nullopt;
    }
    return r;
}

std::optional<Respuesta> leerRespuesta(int estado, std::string_view texto) {
    if (estado != 0 && estado != 1) {
        return std::nullopt;
    }
    try {
        const auto j = json::parse(texto.begin(), texto.end());
        // Numbers are looked at before they are taken: a real too big for an integer is no
        // integer to convert.
        const json& version = j.at("version");
        if (j.at("formato").get<std::string>() != kFormato || !version.is_number_unsigned() ||
            version.get<std::uint64_t>() != kVersion) {
            return std::nullopt;
        }
        Respuesta r;
        for (const auto& c : j.at("casos")) {
            auto caso = casoDeJson(c);
            if (!caso) {
                return std::nullopt;
            }
            r.casos.push_back(std::move(*caso));
        }
        // The counts are said for a reader's sake; they must be those of the cases.
        const json &bien = j.at("bien"), &contados = j.at("cuentan");
        if (!bien.is_number_unsigned() || bien.get<std::size_t>() != r.bien() ||
            !contados.is_number_unsigned() || contados.get<std::size_t>() != r.contados()) {
            return std::nullopt;
        }
        return r;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace comprobar
