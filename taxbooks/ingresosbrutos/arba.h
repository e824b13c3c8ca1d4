#pragma once
// The Buenos Aires province's (ARBA) files of a gross-income agent: the perceptions made on sales
// (by fortnight or by month) and the withholdings made on payments (by fortnight). Each row of
// the list gives one line, built here both for the grid's preview column and for the file, and
// the file can be packed into a zip named after the zip's own MD5 digest.

#include "taxbooks/ingresosbrutos/archivosibb.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform {
class Query;
}

enum class TMetodoArba : quint8 { Quincenal, Mensual };

struct TPeriodoArba
{
    int Anio = 0;
    int Mes = 0;
    TMetodoArba Metodo = TMetodoArba::Quincenal;
    int Quincena = 1; // 1 or 2; only "Quincenal"

    // Days 1 to 15, 16 to the month's end, or the whole month ("Mensual").
    TPeriodoIB Fechas() const;
    // "1", "2", or "0" for "Mensual".
    QChar Letra() const;
};

// "AR-<CUIT digits>-<year><month><letter>-7-LOTE<lot>.txt" (perceptions) or "-6-"
// (withholdings).
QString NombreArchivoArba(
    const QString &cuitEntidad, const TPeriodoArba &periodo, bool percepciones, int lote);

// The two letters of the voucher type in the perceptions file: "FA", "FB", "DA", "DB", "CA",
// "CB", "RA", "RB" for the types the agency lists; any other type its kind letter (F, R, D, C)
// and class letter (A, B, C); empty when a letter is missing.
QString CodigoTipoArba(int tipo);

// Opens the perceptions on sales of the province in the period (current entity, annulled and
// deleted out; only the chosen points of sale when any), by date. Columns: Id_OtroTributo,
// Id_Comprobante, Fecha, Comprobante, CodigoEmpresa, NombreEmpresa, NroCuit, Porc, BaseImp,
// Importe, what the line needs of the voucher (FechaComprobante, TipoComprobante, NroPtoVta,
// NroComprobante) and the preview columns LineaAExportar and CrtExp.
void AbrirPercepcionesArba(
    platform::Query &q, const TPeriodoIB &periodo, const QList<qint64> &ptosVta);
// Opens the province's withholdings made on payments (type 105, total not zero), by date, under
// the user's scope. Columns: Id_Comprobante, Fecha, Comprobante, CodigoEmpresa, NombreEmpresa,
// NroCuit, NroPtoVta, NroComprobante, Total, LineaAExportar, CrtExp.
void AbrirRetencionesArba(platform::Query &q, const TPeriodoIB &periodo);

// The file lines (71 characters by fortnight, 61 by month; 47 for a withholding). Throw
// ERenglonIBB for a voucher type without code, archivofiscal::EDesbordeCampo for an amount
// beyond its field.
QString LineaPercepcionArba(const TFilaDatos &f, TMetodoArba metodo);
QString LineaRetencionArba(const TFilaDatos &f);

// Packs the text file into a zip beside it, named after the text's name (without ".txt"), "_",
// the zip's MD5 digest and ".zip"; the zip holds the text as its one entry. The zip is written
// whole under a temporary name and put in place only when complete; the text file is removed
// last. The final path, or empty after a message that names what was left.
QString AplicarHashArba(const QString &rutaTxt);
