#pragma once
// The working copy of an article's bill of materials: a temporary table of its own per instance
// (a bill opened from another never replaces or saves the rows of the one that opened it), new
// inputs with Id_Insumo 0, written to Articulos_Insumos only by Guardar, in one unit of work.

#include "articles/dtmodarticulos.h"

#include <QString>

class TTrabajoInsumos
{
public:
    explicit TTrabajoInsumos(qint64 idArticulo);
    ~TTrabajoInsumos(); // drops its work table
    TTrabajoInsumos(const TTrabajoInsumos &) = delete;
    TTrabajoInsumos &operator=(const TTrabajoInsumos &) = delete;

    const QString &tabla() const { return m_tabla; }
    qint64 idArticulo() const { return m_idArticulo; }
    bool modificado() const { return m_modificado; }

    void Cargar(); // copies the article's live rows
    // Whether the input is listed (live).
    bool Contiene(qint64 idInsumo) const;
    // A new input; refused (false, nothing added) when listed: "El Articulo COD - Desc ya se
    // encuentra asignado."
    bool Agregar(qint64 idInsumo, const TDecimalTxt &cantidad);
    void CambiarCantidad(qint64 idInsumo, const TDecimalTxt &cantidad);
    void Eliminar(qint64 idInsumo);
    int Cantidad() const; // live rows
    // The list's SELECT (code, description, unit and whether the input has inputs).
    QStringList SQLLista() const;

    // Existing rows take their edits and deletions, new ones are inserted, new ones deleted
    // before saving are dropped. False (nothing written) on a server error.
    bool Guardar();

private:
    qint64 m_idArticulo;
    QString m_tabla;
    bool m_modificado = false;
};
