// The cells of a CSV as a stranger's worksheet holds them, read liberally and bounded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "clase/hoja.h"

namespace comprobar {

/// Reads the cells of a CSV: a field in quotes holds anything, its quotes doubled, and what
/// follows its closing quote up to the comma is kept too; a line ends in CR LF, LF or CR.
class LectorCsv {
public:
    explicit LectorCsv(std::string_view texto) : t_(texto) {}

    // The next row; false at the end, or with `problema` said when the file cannot be read.
    bool fila(std::vector<CeldaDeHoja>& r, std::string& problema, std::size_t& celdas) {
        r.clear();
        if (i_ >= t_.size()) {
            return false;
        }
        for (;;) {
            if (++celdas > kCeldasMaximas) {
                problema = "tiene más de " + std::to_string(kCeldasMaximas) + " celdas";
                return false;
            }
            const std::size_t inicio = i_;
            CeldaDeHoja leida;
            if (!campo(leida.valor)) {
                problema = "tiene unas comillas sin cerrar";
                return false;
            }
            leida.crudo = std::string(t_.substr(inicio, i_ - inicio));
            r.push_back(std::move(leida));
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            finDeLinea();
            return true;
        }
    }

    std::string_view primerFin() const { return primerFin_; }
    bool terminaConFin() const { return terminaConFin_; }

private:
    bool campo(std::string& valor) {
        if (i_ < t_.size() && t_[i_] == '"') {
            for (++i_;; ++i_) {
                if (i_ >= t_.size()) {
                    return false;
                }
                if (t_[i_] == '"') {
                    if (i_ + 1 < t_.size() && t_[i_ + 1] == '"') {
                        valor += '"';
                        ++i_;
                        continue;
                    }
                    ++i_;
                    break;
                }
                valor += t_[i_];
            }
        }
        while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '\r' && t_[i_] != '\n') {
            valor += t_[i_++];
        }
        return true;
    }

    void finDeLinea() {
        const std::size_t inicio = i_;
        if (i_ < t_.size() && t_[i_] == '\r') {
            ++i_;
        }
        if (i_ < t_.size() && t_[i_] == '\n') {
            ++i_;
        }
        terminaConFin_ = i_ > inicio;
        if (primerFin_.empty()) {
            primerFin_ = t_.substr(inicio, i_ - inicio);
        }
    }

    std::string_view t_;
    std::size_t i_ = 0;
    std::string_view primerFin_;
    bool terminaConFin_ = false;
};

}  // namespace comprobar
