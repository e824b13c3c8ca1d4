#pragma once
// The withholdings of a collection or payment and the VAT base they are computed from: the rows
// of the five withholding work tables, the income-tax withholding under RG 830 with the month's
// accumulation, gross income and social security, and the run that rebuilds a payment's
// withholdings from the entity's agent registrations, the supplier's exemptions and the
// provincial registries. Functions of the composition model: the form's pages call them, and the
// tests run them without a form.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <vector>

class TConformacionCobro;

// Voucher types of the certificates and the tributes they withhold.
namespace TipoCertificado {
inline constexpr quint8 RetIvaRecibida = 52;
inline constexpr quint8 RetIBRecibida = 91;
inline constexpr quint8 RetGanRecibida = 92;
inline constexpr quint8 RetGanPago = 100;
inline constexpr quint8 RetIBPago = 105;
inline constexpr quint8 RetSUSSPago = 115;
inline constexpr quint8 RetIvaPago = 116;
inline constexpr quint8 OtraRetencion = 120;
} // namespace TipoCertificado
namespace Tributo {
inline constexpr quint8 IngresosBrutos = 2;
inline constexpr quint8 IVA = 3;
inline constexpr quint8 Ganancias = 4;
inline constexpr quint8 SUSS = 5;
} // namespace Tributo

// One row of a withholding work table (the columns a table lacks are ignored).
struct TFilaRetencion
{
    qint64 IdFila = 0; // 0: not stored yet
    TDateTime Fecha = 0;
    quint8 TipoComprobante = 0;
    QString TipoStr;
    qint32 IdPtoVta = 0;
    QString NroPtoVta;
    QString NroComprobante;
    quint8 IdTributo = 0;
    quint8 IdGrupoAFIP = 0;
    qint32 IdAgentePercRet = 0;
    bool EsInscripto = false;
    QString CodigoRegimen;
    QString Concepto;
    quint8 IdTasaIVA = 5;
    TImporte PorcAlicuotaIVA { 21 };
    TImporte Porc;
    TImporte BaseImp;
    TImporte Importe;
    // Gross income only.
    qint32 IdProvincia = 1;
    QString Provincia;
    TImporte Minimo;
};

// Appends the row (its IdFila set) or rewrites it by IdFila; the table's rows in order.
void GuardarFilaRetencion(const char *tabla, TFilaRetencion &f);
void EliminarFilaRetencion(const char *tabla, qint64 idFila);
std::vector<TFilaRetencion> FilasRetencion(const char *tabla);

// ---- RG 830 ---------------------------------------------------------------------------------

struct TConceptoRG830
{
    QString Codigo;
    QString Descripcion;
    TImporte PorcInscriptos; // 0: the scale applies
    TImporte PorcNoInscriptos;
    TImporte ImporteMinimo; // not subject to withholding in the month, registered payees
};
struct TTramoRG830
{
    TImporte Desde, Hasta, Fijo, Porc, Excedente; // Hasta 0: no upper bound
};
struct TCalculoRG830
{
    TImporte BaseMes; // paid earlier this month for the concept
    TImporte RetenidoMes; // withheld earlier this month for the concept
    TImporte NoSujeto;
    TImporte Porc;
    TImporte Importe; // cut to 2 decimals
    bool Retener = false;
    QString Mensaje; // why not, when not
};

// Minimum amounts to withhold for a registered payee and for one not registered.
inline const TImporte MinimoRG830Inscripto { 90 };
inline const TImporte MinimoRG830NoInscripto { 450 };

// The calculation over given sums: base = paid this month + paid now - not subject; the rate,
// or the scale row of the base, less what was withheld this month.
TCalculoRG830 CalcularRG830(const TConceptoRG830 &c, const std::vector<TTramoRG830> &escala,
    bool inscripto, const TImporte &baseMes, const TImporte &retenidoMes,
    const TImporte &pagoActual);
bool CargarConceptoRG830(const QString &codigo, TConceptoRG830 &c);
std::vector<TTramoRG830> EscalaRG830();
// The month of the date for the company and concept, over the entity's payments whatever the
// user's points of sale: the tax does not depend on who pays.
TImporte BaseMesRG830(qint32 idEmpresa, const QString &codigo, TDateTime fecha);
TImporte RetenidoMesRG830(qint32 idEmpresa, const QString &codigo, TDateTime fecha);
// The calculation of the model's company and date for the concept and the amount paid now.
TCalculoRG830 CalcularRetGananciasRG830(
    const TConformacionCobro &m, const QString &codigo, bool inscripto, const TImporte &pagoActual);

// ---- Gross income and social security --------------------------------------------------------

// Fill the row from the model's VAT base; false (with the message) when nothing is withheld.
bool CalcularRetIIBB(const TConformacionCobro &m, TFilaRetencion &f, QString &mensaje);
inline const TImporte MinimoRetSUSS { 40 };
bool CalcularRetSUSS(const TConformacionCobro &m, TFilaRetencion &f, QString &mensaje);

// ---- New rows of a payment -------------------------------------------------------------------

// The income-tax row of a payment (type 100, the next number proposed, the regime last used with
// the company or '78'), computed.
TFilaRetencion NuevaRetGananciasPago(const TConformacionCobro &m);
// Runs the RG 830 calculation on the row (concept by its regime; what is paid now, usually the
// net taxed amount, becomes its base); Importe 0 and the message when nothing is withheld.
TCalculoRG830 CalcularFilaRetGanancias(
    const TConformacionCobro &m, TFilaRetencion &f, const TImporte &pagoActual);
TFilaRetencion NuevaRetIBPago(const TConformacionCobro &m);
TFilaRetencion NuevaRetSUSSPago(const TConformacionCobro &m);

// The Monotributo question of a tribute ("Aplicar Retención de IBB?"...): true to withhold.
bool PreguntarRetencionMonotributo(const QString &pregunta);

// ---- VAT base of a payment -------------------------------------------------------------------

// VTTOT's VAT from the rows of ACIVA.
void SumarIVAConformacion(TConformacionCobro &m);
// NetoGrabado = (amount - other taxes - VAT) cut to 2 decimals, less the credit notes.
void CalcularNetoGravado(TConformacionCobro &m);
// "Sin IVA", "IVA %21.00" or "Tasas IVA(n)".
QString TextoBotonIVA(const TARCompIVA &iva);
// The credit notes of the composition lower the VAT and the other taxes by theirs.
void AjustarBaseNotasCredito(TConformacionCobro &m);

// Rebuilds a payment's gross-income, income-tax, VAT and social-security rows (others: nothing).
// False when a provincial registry is out of date: the registrations after it got no rows and
// the model cannot finish until a later run completes.
bool CalcularRetencionesAutomaticas(TConformacionCobro &m);
// The run after the VAT base, the credit notes or the class-M box changed, then the totals.
void RecalcularBaseYRetenciones(TConformacionCobro &m);
