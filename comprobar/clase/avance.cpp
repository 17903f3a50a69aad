#include "clase/avance.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>

#include "clase/protocolo_json.h"

namespace comprobar {

namespace {

using nlohmann::json;

constexpr std::string_view kFormato = "comprobar-avance";
constexpr std::uint64_t kVersion = 1;

// The count's fields, in the order a line gives them.
constexpr std::size_t Recuento::*kCuentas[] = {
    &Recuento::contados, &Recuento::bien,      &Recuento::elecciones,   &Recuento::eleccionesMal,
    &Recuento::deC,      &Recuento::apartados, &Recuento::apartadosMal, &Recuento::ajenos};

std::string enLinea(const json& j) {
    // A case's name and lines are a table's and a program's: never a reason to throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

json cuentaEnJson(const Recuento& r) {
    json a = json::array();
    std::transform(std::begin(kCuentas), std::end(kCuentas), std::back_inserter(a),
                   [&](auto campo) { return r.*campo; });
    return a;
}

// One case adds at most one to each field: a line that says more is none of ours.
std::optional<Recuento> cuentaDeJson(const json& a) {
    if (!a.is_array() || a.size() != std::size(kCuentas)) {
        return std::nullopt;
    }
    Recuento r;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].is_number_unsigned() || a[i].get<std::uint64_t>() > 1) {
            return std::nullopt;
        }
        r.*kCuentas[i] = a[i].get<std::size_t>();
    }
    return r;
}

// What a count says of a case must be what its verdict says.
bool cuentaDe(const CasoDeClase& c, const Recuento& cuenta) {
    return cuenta.ajenos == 0 && cuenta.contados == (c.contado ? 1U : 0U) &&
           cuenta.bien == (c.veredicto == Veredicto::bien ? 1U : 0U);
}

// A case's line as one not run, into `c`.
bool sinCorrerDeJson(const json& j, CasoEnAvance& c) {
    auto cuenta = cuentaDeJson(j.at("cuenta"));
    c.casoSinCorrer = casoDeJson(j.at("caso"));
    c.lineaSinCorrer = j.at("linea").get<std::string>();
    if (!cuenta || !c.casoSinCorrer || !cuentaDe(*c.casoSinCorrer, *cuenta)) {
        return false;
    }
    c.cuentaSinCorrer = *cuenta;
    return true;
}

// A case's line, read: nothing when it is not one lineaDeCaso writes, or what it counted is
// not what its verdict says.
std::optional<CasoEnAvance> casoDeLinea(const json& j) {
    CasoEnAvance c;
    const json& indice = j.at("indice");
    auto cuenta = cuentaDeJson(j.at("cuenta"));
    if (!indice.is_number_unsigned() || !cuenta) {
        return std::nullopt;
    }
    c.indice = indice.get<std::size_t>();
    c.cuenta = *cuenta;
    if (j.contains("caso")) {
        c.caso = casoDeJson(j.at("caso"));
        if (!c.caso || !cuentaDe(*c.caso, c.cuenta)) {
            return std::nullopt;
        }
        c.aviso = j.at("aviso").get<std::string>();
        c.linea = j.at("linea").get<std::string>();
        c.detalles = j.at("detalles").get<std::string>();
        if (j.contains("sin_correr") && !sinCorrerDeJson(j.at("sin_correr"), c)) {
            return std::nullopt;
        }
    } else if (c.cuenta != Recuento{.ajenos = 1}) {
        return std::nullopt;
    }
    return c;
}

// One line into `a`; false when it is none of ours, or out of its place.
bool leerLinea(const json& j, Avance& a, std::size_t desde, std::size_t hasta) {
    if (j.at("formato").get<std::string>() != kFormato || !j.at("version").is_number_unsigned() ||
        j.at("version").get<std::uint64_t>() != kVersion || a.terminado) {
        return false;
    }
    const std::string que = j.at("linea_de").get<std::string>();
    if (que == "cabecera" && a.casos.empty()) {
        a.cabecera = j.at("texto").get<std::string>();
        return true;
    }
    if (que == "fin") {
        a.terminado = true;
        return true;
    }
    const auto c = que == "caso" ? casoDeLinea(j) : std::nullopt;
    const std::size_t primero = a.casos.empty() ? desde : a.casos.back().indice + 1;
    if (!c || c->indice < primero || c->indice >= hasta) {
        return false;
    }
    a.casos.push_back(*c);
    return true;
}

json linea(std::string_view que) {
    return {{"formato", kFormato}, {"version", kVersion}, {"linea_de", que}};
}

}  // namespace

std::string lineaDeCabecera(std::string_view cabecera) {
    json j = linea("cabecera");
    j["texto"] = cabecera;
    return enLinea(j);
}

std::string lineaDeCaso(const CasoEnAvance& c) {
    json j = linea("caso");
    j["indice"] = c.indice;
    j["cuenta"] = cuentaEnJson(c.cuenta);
    if (c.caso) {
        j["caso"] = casoEnJson(*c.caso, true);
        j["aviso"] = c.aviso;
        j["linea"] = c.linea;
        j["detalles"] = c.detalles;
        if (c.casoSinCorrer) {
            j["sin_correr"] = {{"caso", casoEnJson(*c.casoSinCorrer, true)},
                               {"linea", c.lineaSinCorrer},
                               {"cuenta", cuentaEnJson(c.cuentaSinCorrer)}};
        }
    }
    return enLinea(j);
}

std::string lineaDeFin() { return enLinea(linea("fin")); }

std::optional<Avance> leerAvance(std::string_view texto, std::size_t desde, std::size_t hasta) {
    Avance a;
    try {
        for (auto fin = texto.find('\n'); fin != std::string_view::npos; fin = texto.find('\n')) {
            const auto uno = texto.substr(0, fin);
            texto.remove_prefix(fin + 1);
            if (!leerLinea(json::parse(uno.begin(), uno.end()), a, desde, hasta)) {
                return std::nullopt;
            }
        }
    } catch (const json::exception&) {
        return std::nullopt;
    }
    return a;
}

Recuento diferenciaDe(const Recuento& antes, const Recuento& despues) {
    Recuento r;
    for (const auto campo : kCuentas) {
        r.*campo = despues.*campo - antes.*campo;
    }
    return r;
}

}  // namespace comprobar
