#pragma once
// A sale to PAMI delivered as four fixed-width text files ("CABECERA", "VENTAS", "ALICUOTAS",
// "DETALLE", Windows-1252, CR LF after every line) and the voucher's PDF, in a folder of its own
// under "ComprobantesPAMI". The whole sale is declared exempt. A new export of the voucher
// replaces the files of the one before.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace pami {

// Field encodings. N: digits only, zero-padded on the left, a longer value keeps its first w
// characters (w 0: the digits as they are); A: upper case, blank-padded on the right, cut to w; I:
// an amount cut (never rounded) to cents, its digits zero-padded to w ("-" and w-1 digits when
// negative); R10: a rate with six decimals; Q12: a quantity with five decimals; D8: "YYYYMMDD"
// ("00000000" without date).
QString N(int w, const QString &texto);
QString A(int w, const QString &texto);
QString I(int w, const TImporte &importe);
QString R10(const TImporte &tasa);
QString Q12(const TImporte &cantidad);
QString D8(TDateTime fecha);

} // namespace pami

struct TRenglonPami
{
    TImporte Cantidad, Precio, ImporteIVA;
    QString Descripcion;
};

// What the files carry of one voucher.
struct TDatosPami
{
    TRComprobante Comp;
    int TipoAFIP = 0;
    QString CodigoDivisa; // the tax agency's currency code
    QString CAE;
    TDateTime CAEVto = 0;
    QString CUITEntidad;
    int FilasIVA = 0;
    QVector<TRenglonPami> Renglones;
};

struct TTextosPami
{
    QStringList Cabecera, Ventas, Alicuotas, Detalle;
};

bool CargarDatosPami(qint32 idComprobante, TDatosPami &datos);
TTextosPami ArmarTextosPami(const TDatosPami &datos);
// CUIT of the entity, type, point of sale and number: the files' common name.
QString NombreBasePami(const TDatosPami &datos);
// "ComprobantesPAMI/" under the program's folder, or under the user's data folder when the
// program's cannot be written.
QString CarpetaComprobantesPami();

// Writes the four files and the PDF of the voucher and says so when all five are there.
void ExportarPami(qint32 idComprobante);
