#pragma once
// How a list screen presents the fields of its query before its grid shows them: a field hidden,
// or shown under its own caption and display format; and the grid over the query with its last
// column taking the spare width.

#include <QString>

#include <initializer_list>

namespace platform {
class DataGrid;
class Dataset;
} // namespace platform

struct TPresentacionCampo
{
    const char *Campo;
    bool Visible = true;
    QString Titulo; // empty: the field keeps its caption
    QString Formato; // empty: the field keeps its display format
};

inline TPresentacionCampo CampoOculto(const char *campo)
{
    return { campo, false, {}, {} };
}
inline TPresentacionCampo CampoTitulo(
    const char *campo, const QString &titulo, const QString &formato = {})
{
    return { campo, true, titulo, formato };
}
inline TPresentacionCampo CampoFormato(const char *campo, const QString &formato)
{
    return { campo, true, {}, formato };
}

// Presents the fields (a name the dataset lacks throws, as fieldByName does), then shows the
// dataset in the grid with its last column stretched.
void MostrarEnGrilla(platform::DataGrid *grilla, platform::Dataset *ds,
    std::initializer_list<TPresentacionCampo> campos = {});
