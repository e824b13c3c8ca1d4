#pragma once
// The article data module: the one place that knows the name of the article table (the import
// points it at its work table while it reads a file) and the decimal texts the article and stock
// routines exchange with the server.

#include <QString>
#include <QtGlobal>

// Exact decimal text with "." as separator ("-12.5", "0"), as the DECIMAL(20,9) columns hold it.
using TDecimalTxt = QString;

class TDtModArticulos
{
public:
    // The article table the loader, the insert and update routines and the lookups marked so
    // use. Only a plain table name is taken; anything else throws EKzError and changes nothing.
    const QString &NombreTablaArticulos() const { return m_tablaArticulos; }
    void FijarNombreTablaArticulos(const QString &tabla);

private:
    QString m_tablaArticulos = QStringLiteral("Articulos");
};

// The one instance; nullptr before CrearDtModArticulos. The article routines give their empty
// value without it.
extern TDtModArticulos *DtModArticulos;
// Creates the module once (later calls only count); LiberarDtModArticulos steps the count back and
// frees it at zero.
TDtModArticulos *CrearDtModArticulos();
void LiberarDtModArticulos();

// The module exists and the main connection is open.
bool DtModArticulosListo();
// The article table name, "Articulos" without the module.
QString TablaArticulos();

// ---- Decimal texts ------------------------------------------------------------------------

// A decimal text normalised ("+1,50" is refused; " 1.50 " -> "1.5", "-0" -> "0", "" -> "0");
// false for anything that is not a plain decimal number.
bool NormalizarDecimal(const QString &texto, TDecimalTxt &resultado);
// Cut (not rounded) to that many decimals; the text must be a plain decimal number, else "0".
TDecimalTxt CortarDecimal(const QString &texto, int decimales = 9);
// A real as its shortest decimal text (15 significant digits), cut to that many decimals.
TDecimalTxt DecimalDeReal(double valor, int decimales = 9);
// The value of an exact decimal text as a real, for display and legacy callers; 0 when invalid.
double RealDeDecimal(const TDecimalTxt &texto);
// -1, 0 or 1 as the decimal text is below, at or above zero; invalid texts give 0.
int SignoDecimal(const TDecimalTxt &texto);
