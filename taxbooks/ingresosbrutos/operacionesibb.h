#pragma once
// The City's (AGIP, its agent application ARCIBA) and the multilateral agreement's (SIFERE)
// gross-income files of one month: the withholdings and perceptions the firm made in the City
// (one file, and the perceptions on credit notes in another), those it suffered in the City, and
// those it suffered in every jurisdiction. One query lists each kind with what its lines need of
// the company, the voucher, the certificate and the voucher a collection settles; each row gives
// one fixed-width line ("," as decimal separator, dd/mm/yyyy, whatever the workstation).

#include "taxbooks/ingresosbrutos/archivosibb.h"

#include <QList>
#include <QString>

#include <functional>

namespace platform {
class Query;
}

enum class TArchivoIBB : quint8 {
    AgipPracticadas, // withholdings (certificate 105) and perceptions on invoices made
    AgipNotasCredito, // perceptions made on credit notes
    AgipPercepcionesSufridas,
    AgipRetencionesSufridas,
    SifereRetenciones,
    SiferePercepciones,
};

struct TNombresIBB
{
    QString Archivo; // the file's proposed name, without month, year and extension
    QString Reporte; // the listing's title, without month and year
    QString Excel; // the spreadsheet's proposed name, without month, year and extension
};
const TNombresIBB &NombresIBB(TArchivoIBB archivo);
// "ARCIBA Retenciones y Percepciones - Marzo2026.TXT".
QString NombreArchivoIBB(TArchivoIBB archivo, int anio, int mes);

// What the lines take of the current entity.
struct TEntidadIBB
{
    quint8 CondIVA = 0;
    bool EmiteFacturaM = false;
};
TEntidadIBB EntidadIBBActual();

// Opens the month's rows of that kind (current entity, annulled and deleted out; the chosen
// points of sale only for the made ones), by date. `mostrarSql`, when given, gets the query's
// text just before it runs.
void AbrirOperacionesIBB(platform::Query &q, TArchivoIBB archivo, const TPeriodoIB &periodo,
    const QList<qint64> &ptosVta, const std::function<void(const QString &)> &mostrarSql = {});

// The file line of a row; a null text for a row that gives no line. Throws ERenglonIBB and
// archivofiscal::EDesbordeCampo as the file writer expects.
QString LineaIBB(TArchivoIBB archivo, const TEntidadIBB &entidad, const TFilaDatos &f);

// Field rules of the City's and the multilateral files.
namespace camposibb {
// The absolute value cut to two decimals with ",", zero-padded on the left; throws
// EDesbordeCampo when longer than the width.
QString Importe(const TImporte &x, int ancho, const QString &campo = {});
// The same appended to a line; `cortar` keeps the first characters of a longer text instead.
void AgregarImporte(
    QString &linea, const TImporte &x, int ancho, QStringView campo = {}, bool cortar = false);
// A rate by the same rule, a longer text cut to its first five characters.
QString Tasa(const TImporte &x);
// Class letter of the voucher an issuer of `emisor` makes to `receptor`: "A", "B", "C" or "0".
QString LetraClase(const TEntidadIBB &entidad, int condIvaReceptor);
// The company's document type: 80 "3", 86 "2", 87 "1", else "0".
QString TipoDocumento(int tipo);
// The company's VAT condition: 2 "1", 4 "3", 7 "4", else "0".
QString CondicionIVA(int cond);
// The gross-income number's digits, the CUIT's digits when they are more than 11, in 11.
QString NroIngBrutos(const QString &nroIngBrutos, const QString &cuit);
// Upper case without accents, blank-filled or cut to the width.
QString Nombre(const QString &nombre, int ancho);
// The voucher's total less other taxes and VAT; the row's base when they differ by 0.01 or less.
TImporte MontoImponible(
    const TImporte &total, const TImporte &otros, const TImporte &iva, const TImporte &base);
} // namespace camposibb
