#pragma once
// What the company forms ask of higher subsystems: the automatic codes of the article subsystem,
// the tax agency's taxpayer registry of the fiscal subsystem, the company master form and the map
// page (the ledger account of a new company: foundation/serviciosimputacioncontab.h). The
// subsystems that build them provide the routines in their registration; until then each call
// answers with its fallback.

#include "companies/empresa.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "platform/hook.h"

#include <QString>

namespace platform::report {
class Report;
}

namespace detail {
inline void disponibleProximamente()
{
    MsjInformacion(QStringLiteral("Disponible próximamente."));
}
} // namespace detail

// The desktop's handler for a file (xdg-open and the like); false when none took it.
bool AbrirArchivoConEscritorio(const QString &ruta);

struct TServiciosExternosEmpresas
{
    // Hands a written file to the desktop. Tests replace it.
    platform::Hook<bool(const QString &ruta)> AbrirArchivoExterno { AbrirArchivoConEscritorio };
    // The proposal of the automatic numbering for a company class; false without a rule.
    platform::Hook<bool(QChar clase, QString &codigo)> ProximoCodigoClaseEmpresa {
        [](QChar, QString &codigo) {
            codigo.clear();
            return false;
        }
    };
    // Moves the class's numbering on once a record that used its proposal was stored.
    platform::Hook<void(QChar clase)> AvanzarProximoCodigoClaseEmpresa { [](QChar) {} };
    // The taxpayer registry: fills the record's name, address, document and VAT condition and
    // gives the taxpayer's state. False when it fails (it tells the user why).
    platform::Hook<bool(const QString &nroDocumento, TREmpresa &e, QString &estado)>
        ConsultarPadronFE { [](const QString &, TREmpresa &, QString &) {
            MsjInformacion(QStringLiteral("La consulta al padrón de AFIP no está disponible."));
            return false;
        } };
    // The company master form on a company.
    platform::Hook<void(qint64 idEmpresa)> MostrarDatosEmpresa { [](qint64) {
        detail::disponibleProximamente();
    } };

    // Vouchers of a company (the voucher subsystem). Empty sets and empty dates do not limit.
    platform::Hook<qint64(qint32 idEmpresa, const SetOfByte &tipos, const SetOfByte &estados,
        TDateTime desde, TDateTime hasta)>
        ContarComprobantesEmpresa { [](qint32, const SetOfByte &, const SetOfByte &, TDateTime,
                                        TDateTime) { return qint64(0); } };
    // The company's voucher of the types with the latest date; 0 when none.
    platform::Hook<qint32(const SetOfByte &tipos, qint32 idEmpresa)>
        GetUltIdComprobanteEmpresaXFecha { [](const SetOfByte &, qint32) { return qint32(0); } };
    platform::Hook<TDateTime(qint32 idComprobante)> GetFechaComprobante { [](qint32) {
        return TDateTime(0);
    } };
    platform::Hook<TDateTime(qint32 idComprobante)> GetVenceComprobante { [](qint32) {
        return TDateTime(0);
    } };
    // The receipt types of the entity's VAT condition.
    platform::Hook<SetOfByte()> TiposRecibos { [] { return SetOfByte(); } };
    // Opens a stored voucher (the voucher subsystem).
    platform::Hook<void(qint32 idComprobante)> AbrirComprobante { [](qint32) {
        detail::disponibleProximamente();
    } };
    // The company's special price lists (the article subsystem); true with a list chosen.
    platform::Hook<bool(qint64 idEmpresa, qint64 &idLista)> MostrarPreciosEspeciales {
        [](qint64, qint64 &) {
            detail::disponibleProximamente();
            return false;
        }
    };
    // Current account, vouchers, cheques and credit risk of the company (treasury and accounts).
    platform::Hook<void(const TREmpresa &e)> MostrarCtaCteEmpresa { [](const TREmpresa &) {
        detail::disponibleProximamente();
    } };
    platform::Hook<void(const TREmpresa &e)> MostrarComprobantesEmpresa { [](const TREmpresa &) {
        detail::disponibleProximamente();
    } };
    // modo: 0 in portfolio, 1 by date received, 2 by deposit date.
    platform::Hook<void(const TREmpresa &e, int modo)> MostrarChequesEmpresa {
        [](const TREmpresa &, int) { detail::disponibleProximamente(); }
    };
    platform::Hook<void(const TREmpresa &e)> MostrarRiesgoFinancieroEmpresa {
        [](const TREmpresa &) { detail::disponibleProximamente(); }
    };
    // The central bank's credit-situation page for the CUIT digits.
    platform::Hook<void(const QString &cuit)> MostrarSituacionBCRA { [](const QString &) {
        detail::disponibleProximamente();
    } };
    // The map page with the branch and the company (integrations).
    platform::Hook<void(const TREmpresa &e)> MostrarMapaEmpresa { [](const TREmpresa &) {
        detail::disponibleProximamente();
    } };
    // The CUIT certificate page of the company: a browser that only the program links.
    platform::Hook<void(const TREmpresa &e)> MostrarConstanciaCUIT { [](const TREmpresa &) {
        detail::disponibleProximamente();
    } };
    // The program's common listing title (logo, branch and title lines) and footer, added to a
    // report whose bands are built; false when nobody provides them (the caller draws its own).
    platform::Hook<bool(platform::report::Report &r)> ArmarEncabezadoListado {
        [](platform::report::Report &) { return false; }
    };
};

TServiciosExternosEmpresas &ServiciosExternosEmpresas();
