/*
 * Ties each menu command name of the account balance listings, bank balances, account purge,
 * grouped accounts and collections browser to the function that runs it, through one table walked
 * once per call of the registration.
 */
#include "accounts/pantalla/registroinformesctacte.h"

#include "accounts/ctacte/saldosctacte.h"
#include "accounts/pantalla/frmbancossaldos.h"
#include "accounts/pantalla/frmcobrospagosmuestra.h"
#include "accounts/pantalla/frmctacteborrarempresa.h"
#include "accounts/pantalla/frmctacteempresatodas.h"
#include "session/comandosmenu.h"

#include <utility>

void RegistrarInformesCtaCte()
{
    // The lambdas capture nothing, so each converts to the plain function pointer the table holds;
    // a command that needed captured state could not be listed this way. The first two entries
    // share one function and differ only in its first argument, true for debit and false for
    // credit.
    static const std::pair<const char *, void (*)()> kComandos[] = {
        { "ActEmpCtaCteSaldosAlDebe", [] { ImprimirCtaCteSaldosDebeHaber(true, true); } },
        { "ActEmpCtaCteSaldosAlHaber", [] { ImprimirCtaCteSaldosDebeHaber(false, true); } },
        { "ActEmpCtaCteSaldosAlDebePorVendedor", [] { ImprimirCtaCteSaldosXVendedor(); } },
        { "ActEmpCtaCteSaldosAlDebeDeTodosLosVendedores",
            [] { ImprimirCtaCteSaldosAgrupadoXVendedores(); } },
        { "ActEmpCtaCteImpSaldosGenerales", [] { ImprimirCtaCteSaldosGenerales(); } },
        { "ActEmpCtaCteVerifSaldoCteCtaVsCompro", [] { ImprimirVerificacionSaldosCtaCte(); } },
        { "ActBancosSaldosGrales", [] { MostrarBancosSaldosGenerales(); } },
        { "ActTAdminEmpresasBorraCtaCte", [] { BorrarCtaCteEmpresa(); } },
        { "ActEmpCtaCteEmpresasMuestraTodas", [] { MostrarCtaCteEmpresaTodas(); } },
        { "ActCajaCobradoPagadoMuestra", [] { MostrarCobrosPagosMuestra(); } },
    };
    for (const auto &[nombre, comando] : kComandos)
        FijarComandoMenu(QLatin1String(nombre), comando);
}
