#pragma once
// Layouts built in the tests with the same record writer as the program's.

#include "printing/formulariofrm.h"
#include "tests/foundation/archivos_prueba.h"

#include <memory>

namespace formularios {

inline TRCampoFrm campo(const QString &texto, int top, int left, int alto = 16,
    const QString &fuente = QStringLiteral("Arial"), int tamanio = 10)
{
    TRCampoFrm c;
    c.Texto = BytesFrm(texto);
    c.Top = top;
    c.Left = left;
    c.Height = alto;
    c.Width = 100;
    c.FontName = BytesFrm(fuente);
    c.FontSize = tamanio;
    return c;
}

inline TRFiguraFrm figura(const QString &nombre, int top, int left, int alto, int ancho)
{
    TRFiguraFrm f;
    f.Nombre = BytesFrm(nombre);
    f.Top = top;
    f.Left = left;
    f.Height = alto;
    f.Width = ancho;
    f.PenWidth = 1;
    f.FillColor = 0x00FFFFFF;
    return f;
}

// An empty A4 layout of the current version (the record is large: kept on the heap).
inline std::unique_ptr<TRFormularioFrm> nuevo(quint8 renglones = 30)
{
    auto f = std::make_unique<TRFormularioFrm>();
    f->Version = "V21";
    f->PaperSize = 9;
    f->PageWidth = 794;
    f->PageHeight = 1123;
    f->RenglonesPorHoja = renglones;
    f->LargoDescripcion = 120;
    return f;
}

inline void guardar(
    const QString &path, const TRFormularioFrm &f, TVersionFrm version = TVersionFrm::V21)
{
    archivos::escribir(path, EscribirRegistroFrm(f, version));
}

} // namespace formularios
