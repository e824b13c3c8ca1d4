#pragma once
// The program's side of electronic authorisation: the certificate of a point of sale, the
// authorisation of a stored voucher through the Tributel library (domestic and export), the
// agency's last number and the code of one number. Every routine reports its failures to the
// user and returns the failure value.
//
// A code is never lost or duplicated: authorisations of one point of sale and type are
// serialised across workstations by a named server lock (no transaction and no table or row
// lock is held while the agency is asked); the number sent is stored with the voucher before
// the call, and after a lost answer the next attempt asks the agency whether that number is
// this voucher before sending anything again.

#include "foundation/kzfechas.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

// Process-wide state of the last certificate resolution.
struct TEstadoFE
{
    QString certificado;
    QString clave;
    bool testing = false;
};
const TEstadoFE &EstadoFE();
void LimpiarEstadoFE();

enum class TServicioFE { Wsaa, Wsfev1, Wsfexv1, Wscdc };
// The address of a service in production or in homologation (ini section "FacturaElectronica").
QString URLServicioFE(TServicioFE servicio, bool homologacion);

// The certificate and key files and the test mode of a point of sale into the state; false
// (with the missing-file box) when either file is missing, false silently for id 0.
bool VerificarCertificadoFE(qint64 idPtoVta);
// Opens the voucher's companion rows in the working data module; true when it has a
// ComprobantesCalc row.
bool CargarComprobanteWsFE(qint32 idComprobante);
void LiberarDtModWsFE();
// Stores the authorisation of a voucher (values bound, the code exactly as given).
bool GuardarCAE(qint32 idComprobante, bool autorizado, const QString &caie, TDateTime caieVto);

// Authorises a stored electronic voucher (an export one through the export service): true when
// the agency approved it and code, due date and the agency's number were stored together.
bool AutorizarComprobanteFE(qint32 idComprobante);

// The agency's last authorised number of a point of sale and own voucher type; 0 on failure
// (after its message), told apart from a series without vouchers by ok.
qint32 RecuperarUltimoNroFE(qint64 idPtoVta, qint16 nroPtoVta, quint8 tipo, bool *ok = nullptr);
qint32 RecuperarUltimoNroFEX(qint64 idPtoVta, qint16 nroPtoVta, quint8 tipo, bool *ok = nullptr);
// "Proxima <type> electrónica : 0003-00000042" for the last number given.
void MostrarProximoNroFE(quint8 tipo, const QString &nroPtoVta, qint32 ultimo);
// True when the agency returned a code and a due date for that voucher number.
bool ConsultarCAEFE(qint64 idPtoVta, qint16 nroPtoVta, quint8 tipo, qint32 numero, QString &cae,
    TDateTime &vencimiento);
// Attaches to a pending voucher the code of a number the agency already authorised: only when
// that number's voucher at the agency is this one (type, date, total, document) and no other
// stored voucher has the number. False (with a message) otherwise; nothing is written then.
bool AsignarNroYCAEFE(qint32 idComprobante, qint32 numero);

// One answer of a range query: the 24 fields of the agency's voucher, by name, and the answer
// envelope.
struct TRespuestaConsultaFE
{
    QVariantMap campos;
    QString xml;
};
// Asks the domestic service for each number from desde to hasta (none when hasta < desde); each
// answer goes to fila. The first refusal is shown in a plain box and stops the range (answers
// already given stay given). False when the certificate or the log-in failed.
bool ConsultarRangoFE(qint64 idPtoVta, qint32 nroPtoVta, int tipoAFIP, qint32 desde, qint32 hasta,
    const std::function<void(const TRespuestaConsultaFE &)> &fila);
// The 24 field names in their order.
const QStringList &CamposConsultaFE();

// The name of the server lock that serialises the authorisations of a point of sale and type.
QString NombreBloqueoAutorizacionFE(qint64 idPtoVta, int tipoAFIP);
