// Commission and discount percentages by type: the history a change leaves, and the form.

#include "companies/frmempresaporcentajes.h"
#include "platform/db/query.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using PorcentajesTest = EmpresasTest;
using dialogos::AlMostrarse;
using dialogos::Reemplazar;

// Amounts in this code are written with a decimal point, while the form's box shows and takes a
// decimal comma ("3,00", "12,5").
TImporte p(const char *texto)
{
    return TImporte::DesdeTexto(QLatin1String(texto));
}

} // namespace

TEST_F(PorcentajesTest, EachChangeKeepsTheHistoryOfItsType)
{
    TREmpresa e;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, alta(QStringLiteral("C1"), QStringLiteral("Uno")), e));
    UsuarioActual.Usuario = QStringLiteral("ana");
    // Both passes use the same company and the same codes A and B. The second can start from a
    // type without rows only because each kind has its own table.
    for (TPorcentajesEmpresa clase :
        { TPorcentajesEmpresa::Comisiones, TPorcentajesEmpresa::Descuentos }) {
        const QString tabla = TablaPorcentajesEmpresa(clase);
        // A new script for each pass, so the message list compared below holds that pass's texts
        // alone.
        MsjGuion guion;
        EXPECT_FALSE(FijarPorcentajeEmpresa(clase, e, u'A', p("0"))); // 0 on a type without rows
        EXPECT_TRUE(FijarPorcentajeEmpresa(clase, e, u'A', p("5")));
        // The comparison is by value, not by text: 5.000 equals the stored 5, so the call returns
        // false and the list below shows a single A:5.00 row.
        EXPECT_FALSE(FijarPorcentajeEmpresa(clase, e, u'A', p("5.000"))); // unchanged
        EXPECT_TRUE(FijarPorcentajeEmpresa(clase, e, u'A', p("7.5")));
        EXPECT_TRUE(FijarPorcentajeEmpresa(clase, e, u'A', p("0"))); // replaced by a 0 row
        EXPECT_TRUE(FijarPorcentajeEmpresa(clase, e, u'B', p("2.25")));
        // Just over the upper limit: the call is refused with a message and B keeps its 2.25.
        EXPECT_FALSE(FijarPorcentajeEmpresa(clase, e, u'B', p("100.01")));
        EXPECT_EQ(
            guion.textos(), QStringList(QStringLiteral("El porcentaje debe estar entre 0 y 100.")));
        // Each row becomes one string and the sort runs on that text, so A:0.00 comes first
        // although it was stored last. The cast fixes two decimals, Activo is 1 only on the latest
        // row of a type, and the closing 1 says that Fecha is filled.
        EXPECT_EQ(
            columna(QStringLiteral(
                "SELECT CONCAT(Codigo, ':', CAST(Porcentaje AS DECIMAL(6,2)), ':', Activo, ':', "
                "CodigoEmpresa, ':', Usuario, ':', Fecha IS NOT NULL) FROM %1 ORDER BY 1")
                        .arg(tabla)),
            QStringList({ "A:0.00:1:C1:ana:1", "A:5.00:0:C1:ana:1", "A:7.50:0:C1:ana:1",
                "B:2.25:1:C1:ana:1" }))
            << t(tabla);
        EXPECT_EQ(PorcentajeEmpresa(clase, e.IdEmpresa, u'B'), p("2.25"));
        EXPECT_EQ(PorcentajeEmpresa(clase, e.IdEmpresa, u'C'), TImporte());
    }
}

TEST_F(PorcentajesTest, TheFormStoresWhatTheBoxLeavesAndNeverOffersTheDash)
{
    TREmpresa e;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, alta(QStringLiteral("C1"), QStringLiteral("Uno")), e));
    // This row gives the form a type to open on and is the first of the three rows counted at the
    // end.
    ASSERT_TRUE(FijarPorcentajeEmpresa(TPorcentajesEmpresa::Comisiones, e, u'B', p("3")));
    MsjGuion guion;
    // The steps are registered before the form is opened further down; otherwise it would appear
    // with nothing to drive it.
    AlMostrarse<TFrmEmpresaComisiones>([](TFrmEmpresaComisiones *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Comisiones Empresa - (C1) - Uno"));
        EXPECT_EQ(f->CboTipo->count(), 26);
        EXPECT_EQ(f->CboTipo->findData(QStringLiteral("-")), -1);
        EXPECT_EQ(
            f->CboTipo->currentData().toString(), QStringLiteral("B")); // the first row's type
        EXPECT_EQ(f->EdPorcentaje->text(), QStringLiteral("3,00"));
        f->CboTipo->setCurrentIndex(f->CboTipo->findData(QStringLiteral("D")));
        EXPECT_EQ(f->EdPorcentaje->text(), QStringLiteral("0,00"));
        Reemplazar(f->EdPorcentaje, QStringLiteral("12,5"));
        // Moving the focus out of the box is what stores the 12,5 for D.
        f->CboTipo->setFocus();
        // B with 3 and D with 12.5; the 4 for B has not been typed yet.
        EXPECT_EQ(f->MyQEmpresaPorc->recordCount(), 2);
        // F2 right after typing stores the box too.
        f->CboTipo->setCurrentIndex(f->CboTipo->findData(QStringLiteral("B")));
        // The focus stays in the box this time, so F2 itself has to store the pending text.
        Reemplazar(f->EdPorcentaje, QStringLiteral("4"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarComisionesEmpresa(e);
    EXPECT_EQ(PorcentajeEmpresa(TPorcentajesEmpresa::Comisiones, e.IdEmpresa, u'D'), p("12.5"));
    EXPECT_EQ(PorcentajeEmpresa(TPorcentajesEmpresa::Comisiones, e.IdEmpresa, u'B'), p("4"));
    // The history keeps the replaced row: B 3, D 12.5 and B 4.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_Comisiones"), 3);
    EXPECT_TRUE(guion.pedidos().empty());
    MostrarDescuentosEmpresa(TREmpresa()); // no company: nothing opens
}
