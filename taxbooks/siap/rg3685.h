#pragma once
// The information regime of purchases and sales: the month's vouchers (the connection's temporary
// table CompsTMP), their records field by field, the vouchers refused with their reason, and the
// files and the result report of an export.
//
// The records are built from rows read once: the vouchers, their VAT-rate rows and, when asked,
// the company master, one query each for the whole month. A refused voucher is reported in the
// result rows and never stops the next one.

#include "foundation/importe.h"
#include "taxbooks/archivofiscal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

enum class TRegistroRG3685 : quint8 { Compras, Ventas };

// An amount of a voucher beyond its field: `Comprobante` names the voucher and its company.
class EDesbordeRG3685 : public archivofiscal::EDesbordeCampo
{
public:
    EDesbordeRG3685(const QString &comprobante, const QString &detalle)
        : EDesbordeCampo(detalle)
        , Comprobante(comprobante)
    { }
    QString Comprobante;
};

// One row of CompsTMP.
struct TComprobanteRG3685
{
    qint64 Id = 0;
    QDate Fecha, FechaLibroIVA;
    int Tipo = 0;
    int TipoAFIP = 0; // the agency's code of the own type
    int TipoAFIPBase = 0; // of its base type
    QString NroPtoVta, NroComprobante, ComprobanteCompleto;
    qint64 IdEmpresa = 0;
    QString CodigoEmpresa, NombreEmpresa;
    int TipoDocEmpresa = 0;
    QString NroCUIT;
    int CodCondIva = 0;
    QString Divisa;
    TImporte CotizacionDivisa, SubTotal, IVA, Total, Monotributo, NetoGravado, NetoNoGravado,
        ImpRetPercImpInternos, ImpRetPercIngBrutos, ImpRetPercGanancias, ImpRetPercIVA,
        TotalOtrosTributos;
    TImporte ConceptosNoGravados; // the voucher's non-taxed concepts
};

// A VAT-rate row of a voucher (not deleted).
struct TTasaRG3685
{
    int IdTasaIVA = 0;
    TImporte NetoGravado, ImporteIVA; // truncated to 2 decimals
    bool Anulada = false; // annulled rows count in the records, not in the voucher's sums
};

// Who the voucher names: its own data or the company master's.
struct TIdentidadRG3685
{
    int CodCondIva = 0;
    int TipoDoc = 0;
    QString Cuit;
};

struct TResultadoRG3685
{
    qint64 Id = 0;
    QDate Fecha;
    QString ComprobanteCompleto, CodigoEmpresa, NombreEmpresa, NroCUIT;
    TImporte SubTotal, IVA, Total, Monotributo, NetoGravado, NetoNoGravado;
    QString TRegistro; // "Ventas" or "Compras"
    QString Msj; // "OK" or the refusal
    bool EsError = false;
};

struct TEntradaRG3685
{
    std::vector<TComprobanteRG3685> Comprobantes;
    QHash<qint64, std::vector<TTasaRG3685>> Tasas;
    // The company master by company id; empty unless "Tomar CUIT / DNI desde el Maestro".
    bool DesdeMaestro = false;
    QHash<qint64, TIdentidadRG3685> Maestro;
};

struct TSalidaRG3685
{
    QStringList Comprobantes, Alicuotas, Importacion; // records, one per line
    QList<qint64> IdsOK, IdsError;
    std::vector<TResultadoRG3685> Resultados;
};

// The records of every voucher in order; `seguir`, asked now and then, stops the run (false).
// Throws EDesbordeRG3685 for an amount beyond its field.
bool ArmarRegistrosVentasRG3685(
    const TEntradaRG3685 &e, TSalidaRG3685 &s, const std::function<bool(int hechos)> &seguir = {});
bool ArmarRegistrosComprasRG3685(
    const TEntradaRG3685 &e, TSalidaRG3685 &s, const std::function<bool(int hechos)> &seguir = {});

// The records of the kind under a progress window whose "Cancelar" stops them (false).
class QWidget;
bool ArmarRegistrosRG3685(
    TRegistroRG3685 registro, const TEntradaRG3685 &e, TSalidaRG3685 &s, QWidget *padre = nullptr);

// The rate code written: 1 and 2 as 3, 7 as 8, the rest as they are.
int CodigoAlicuotaRG3685(int idTasaIVA);

// ---- The month's data --------------------------------------------------------------------------

// The period of the month: the first to the last day.
struct TPeriodoRG3685
{
    QDate Desde, Hasta;
};
TPeriodoRG3685 PeriodoRG3685(int anio, int mes);
// The month proposed when the screen opens: the one before the given date.
QDate MesPropuestoRG3685(const QDate &hoy);

// Rebuilds CompsTMP with the month's vouchers of the kind (current entity, deleted out,
// annulled in), of the points of sale given (Id_PtoVta; empty: all); the vouchers selected.
// Besides what the records read it carries each voucher's base and VAT per rate (GrabadoIVA0,
// GrabadoIVA025 ... IVA27: the first live row of rate 3, 9, 4, 5, 6) and its gross-income
// perception per province, as the VAT book has them. `sqlDebug`, when given, receives the
// statements before they run. Throws platform::DatabaseError.
int ArmarCompsTMP(TRegistroRG3685 registro, const TPeriodoRG3685 &periodo,
    const QList<int> &ptosVta, const std::function<void(const QString &)> &sqlDebug = {});
// Reads CompsTMP, the rate rows of its vouchers and, when asked, the company master.
TEntradaRG3685 LeerEntradaRG3685(bool desdeMaestro);
void BorrarCompsTMP();

// ---- Files and report --------------------------------------------------------------------------

// "REGINFO_CV_COMPRAS_CBTE" / "REGINFO_CV_VENTAS_CBTE" + YYYYMM + ".TXT".
QString NombreArchivoRG3685(TRegistroRG3685 registro, const QDate &mes);
// Writes the voucher file at `ruta` and, in its folder, the rate files of the month (and, with
// `debug`, the purchase id lists), all replaced together. False with the message shown.
bool EscribirArchivosRG3685(TRegistroRG3685 registro, const QDate &mes, const QString &ruta,
    const TSalidaRG3685 &s, bool debug);

struct TSumasRG3685
{
    int Seleccionados = 0, Rechazados = 0;
    TImporte TotalProcesado, IvaProcesado, TotalExportado, IvaExportado, TotalRechazado,
        IvaRechazado;
};
// SUM(Total) of the vouchers and SUM(ImporteIVA) of their rate rows for each id list.
TSumasRG3685 SumasRG3685(const TSalidaRG3685 &s, int seleccionados);

struct TEncabezadoRG3685
{
    TRegistroRG3685 Registro = TRegistroRG3685::Ventas;
    QString Mes; // the month's name
    int Anio = 0;
    QString Secuencia; // "Original", "Rectificativa1", ...
    QString Prorrateo; // "Global" or "Por Comprobante"
    QString CuitEmpresa; // the entity's
};
// "Informe de exportacion - REGIMEN DE INFORMACION RG3685 - COMPRAS - Periodo <mes> <año>".
QString TituloInformeRG3685(const TEncabezadoRG3685 &h);
namespace platform::report {
class Report;
}
void ArmarInformeRG3685(const TEncabezadoRG3685 &h, const TSalidaRG3685 &s,
    const TSumasRG3685 &sumas, platform::report::Report &r);
