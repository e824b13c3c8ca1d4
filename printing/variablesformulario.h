#pragma once
// Print variables: the named slots that layouts print and that the printing routines fill. The
// catalogue of 1,024 entries holds their names and attributes and the one set of current values
// of the program (one value for ordinary variables, one per row for the row variables of lines).

#include "foundation/kzstring.h" // TTipoDato

#include <QString>
#include <QVariant>
#include <array>

enum class TCategoriaVariable : quint8 {
    Emisor,
    Comprobante,
    Renglon,
    Totales,
    Divisa,
    Cliente,
    Transporte,
    Cartas,
    ChequePropio,
    TarjetaCredito,
    Sueldos,
    RenglonSueldos,
    ValoresGenericos,
    RenglonesValoresGenericosA,
    RenglonesValoresGenericosB,
    RenglonesValoresGenericosC,
    EtiquetasEmpresas,
    SinCategoria,
};

enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };

constexpr int CantidadVariablesFormulario = 1024;
constexpr int CantidadValoresVariable = 128;

struct TVariableFormulario
{
    TCategoriaVariable Categoria = TCategoriaVariable::Emisor;
    QString NombreVar;
    TTipoDato TipoDato = tdTexto;
    quint8 LargoFVar = 0;
    TAlignment Justificado = taLeftJustify;
    // Slot r (1 to 128) is ValorVar[r - 1]: slot 1 for ordinary variables, row r for rows.
    std::array<QString, CantidadValoresVariable> ValorVar;

    const QString &Valor(int slot) const { return ValorVar[slot - 1]; }
};

bool EsCategoriaRenglon(TCategoriaVariable categoria);

// The catalogue, by slot (0 to 1023).
const TVariableFormulario &VariableFormulario(int slot);

// Sets the value of the first entry whose name matches ignoring case, formatted by its type
// (amounts cut to `decimales`) and padded or cut to its width. The value may be a text, a number,
// a date (QDate, or a day count as a double for date variables) or a time. False when no entry
// has that name; a row outside 1 to 128 of a row variable stores nothing.
bool SetVariableFormulario(
    const QString &nombre, quint8 renglon, const QVariant &valor, quint8 decimales = 2);
// Clears every value, and ComprobanteSinAutorizar.
void LimpiarVariablesFormulario();
void LimpiarRenglonFormulario(quint8 renglon);

// Set by the voucher fill for an electronic voucher that the tax agency has not authorised: the
// renderer then leaves out the layout's texts about the authorisation and marks every page as not
// authorised.
extern bool ComprobanteSinAutorizar;
// The first entry of exactly that name (case-sensitive), values included; an all-zero entry and
// false when none has it.
bool BuscarVariableFormulario(const QString &nombre, TVariableFormulario &variable);
// The same without copying; nullptr when none.
const TVariableFormulario *VariableFormularioPorNombre(const QString &nombre);

// Row arithmetic of the loaded layout: the row pitch, the rows the row variables hold, and the
// pages a multi-page print needs.
int AltoRenglonFormulario();
int CantidadRenglonesUsados();
int CantidadHojasFormulario();

// The value as the variable of that type and width prints it (used by SetVariableFormulario).
QString FormatearValorVariable(
    const TVariableFormulario &variable, const QVariant &valor, quint8 decimales);

namespace detail {
// The names and attributes with which the program starts (values empty).
void ArmarCatalogoVariables(std::array<TVariableFormulario, CantidadVariablesFormulario> &c);
}
