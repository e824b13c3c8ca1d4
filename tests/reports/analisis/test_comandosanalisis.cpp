// Every menu command of the voucher analyses and the statistical charts is registered, and with
// its first dialog cancelled it runs no query and leaves no window.

#include "reports/analisis/dialogosanalisis.h"
#include "session/comandosmenu.h"
#include "tests/reports/analisis/analisis_prueba.h"

#include <QApplication>

namespace {

using namespace analisis;
using platform::ScopedHook;

// Adds nothing to the base fixture. It is used for its preview handler, which stores each preview
// in vistas, so an empty vistas shows that no report was opened.
class ComandosAnalisisTest : public AnalisisTest
{
};

// Hooks nine dialogs so that each one notes its name and answers false, then runs the listed
// commands one by one under the same hooks. A command passes when the first dialog is the only
// thing it asks for and the cancel ends it there.
TEST_F(ComandosAnalisisTest, EachCommandWithItsFirstDialogCancelledRunsNoQuery)
{
    // Names of the dialogs asked, in order. The whole list is compared later, so a command that
    // ignores the cancel and asks a second dialog fails as well as one that starts with the wrong
    // dialog.
    QStringList pedidos;
    auto no = [&](const char *nombre) { pedidos << QLatin1String(nombre); };
    // The comma expression notes the name first and then returns false, the answer of a cancelled
    // dialog. The date references are left untouched.
    ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> h1(DialogosReportes().RangoFechas,
        [&](const QString &, TDateTime &, TDateTime &) { return no("RangoFechas"), false; });
    ScopedHook<bool(SetOfByte &, SetOfByte &, bool, bool, bool)> h2(DialogosReportes().TiposEstados,
        [&](SetOfByte &, SetOfByte &, bool, bool, bool) { return no("TiposEstados"), false; });
    ScopedHook<bool(const QString &, TREmpresa &, const SetOfClasesEmpresas &)> h3(
        DialogosReportes().CodigoEmpresa,
        [&](const QString &, TREmpresa &, const SetOfClasesEmpresas &) {
            return no("CodigoEmpresa"), false;
        });
    ScopedHook<bool(TFiltroRptComprobantes &)> h4(DialogosReportes().FiltroComprobantes,
        [&](TFiltroRptComprobantes &) { return no("FiltroComprobantes"), false; });
    ScopedHook<bool(QString &, QString &, QString &)> h5(DialogosAnalisis().MovimientosAIncluir,
        [&](QString &, QString &, QString &) { return no("MovimientosAIncluir"), false; });
    ScopedHook<bool(QString &, QString &)> h6(
        DialogosAnalisis().Rubros, [&](QString &, QString &) { return no("Rubros"), false; });
    ScopedHook<bool(const QString &, TRArticulo &)> h7(DialogosAnalisis().Articulo,
        [&](const QString &, TRArticulo &) { return no("Articulo"), false; });
    ScopedHook<bool(const QString &, TRArticulo &)> h8(DialogosAnalisis().CodigoArticulo,
        [&](const QString &, TRArticulo &) { return no("CodigoArticulo"), false; });
    ScopedHook<bool(quint16 &)> h9(
        DialogosAnalisis().PuntoDeVenta, [&](quint16 &) { return no("PuntoDeVenta"), false; });

    // Each command and the dialog it asks first.
    const std::vector<std::pair<const char *, const char *>> comandos = {
        { "ActCompImpConCostos", "RangoFechas" },
        { "ActCompImpVencimientos", "MovimientosAIncluir" },
        { "ActCompImpFactConArt", "Rubros" },
        { "ActCompPagos", "RangoFechas" },
        { "ActCompPagosXVendedor", "RangoFechas" },
        { "ActTAdminVerificaComprobantes", "RangoFechas" },
        { "ActExtrasCuadroDeResultado", "RangoFechas" },
        { "ActVendedoresTotalesPorVendedor", "RangoFechas" },
        { "ActVendedoresTotalesPorVendedorRpt", "RangoFechas" },
        { "ActCobradoresTotalesPorCobrador", "RangoFechas" },
        { "ActCobradoresTotalesPorCobradorRpt", "RangoFechas" },
        { "ActCompConConformacion", "RangoFechas" },
        { "ActArticulosGraficosPorRubros", "RangoFechas" },
        { "ActArticulosGraficosPorArticulo", "CodigoArticulo" },
        { "ActArticulosGraficosEvolucionSemanal", "Rubros" },
        { "ActArticulosGraficosPorTotalesDeRubros", "RangoFechas" },
        { "ActArticulosGraficosCostoPorInsumos", "Rubros" },
        { "ActEmpresasGraficosporEmpresa", "CodigoEmpresa" },
        { "ActEmpresasGraficosporVendedor", "CodigoEmpresa" },
        { "ActCompGraficoPorComprobantes", "TiposEstados" },
    };
    for (const auto &[comando, primero] : comandos) {
        SCOPED_TRACE(comando);
        // The lookup must yield something callable. The ASSERT below ends the whole test at the
        // first unregistered command, so an empty one is not called.
        const auto accion = ComandoMenu(QLatin1String(comando));
        ASSERT_TRUE(bool(accion)) << "sin registrar";
        // The list is shared by the nine hooks, so without this the previous command's dialog
        // would still be in it.
        pedidos.clear();
        // A new script for each command, with no answers loaded. Its list of requests must stay
        // empty, so a message shown after the cancel fails the test.
        MsjGuion guion;
        // The counter is read before and after the command and only the difference matters, since
        // the set-up and earlier commands may already have moved it.
        const qint64 antes = selectsDtMod();
        accion();
        EXPECT_EQ(selectsDtMod(), antes);
        EXPECT_EQ(pedidos, QStringList { QLatin1String(primero) });
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
        int visibles = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            visibles += w->isVisible() ? 1 : 0;
        // Looks at the application's top-level widgets, not just those of this command, so a
        // window left open also fails the commands that follow.
        EXPECT_EQ(visibles, 0);
        // vistas is not cleared inside the loop: one preview opened by a command makes this fail
        // for that command and for the later ones.
        EXPECT_TRUE(vistas.empty());
    }
}

} // namespace
