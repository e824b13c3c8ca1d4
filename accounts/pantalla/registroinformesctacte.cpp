#include "accounts/pantalla/registroinformesctacte.h"

#include "accounts/ctacte/saldosctacte.h"
#include "accounts/pantalla/frmbancossaldos.h"
#include "accounts/pantalla/frmctacteborrarempresa.h"
#include "session/comandosmenu.h"

void RegistrarInformesCtaCte()
{
    FijarComandoMenu(QStringLiteral("ActEmpCtaCteSaldosAlDebe"),
        [] { ImprimirCtaCteSaldosDebeHaber(true, true); });
    FijarComandoMenu(QStringLiteral("ActEmpCtaCteSaldosAlHaber"),
        [] { ImprimirCtaCteSaldosDebeHaber(false, true); });
    FijarComandoMenu(QStringLiteral("ActEmpCtaCteSaldosAlDebePorVendedor"),
        [] { ImprimirCtaCteSaldosXVendedor(); });
    FijarComandoMenu(QStringLiteral("ActEmpCtaCteSaldosAlDebeDeTodosLosVendedores"),
        [] { ImprimirCtaCteSaldosAgrupadoXVendedores(); });
    FijarComandoMenu(
        QStringLiteral("ActEmpCtaCteImpSaldosGenerales"), [] { ImprimirCtaCteSaldosGenerales(); });
    FijarComandoMenu(QStringLiteral("ActEmpCtaCteVerifSaldoCteCtaVsCompro"),
        [] { ImprimirVerificacionSaldosCtaCte(); });
    FijarComandoMenu(
        QStringLiteral("ActBancosSaldosGrales"), [] { MostrarBancosSaldosGenerales(); });
    FijarComandoMenu(QStringLiteral("ActTAdminEmpresasBorraCtaCte"), [] { BorrarCtaCteEmpresa(); });
}
