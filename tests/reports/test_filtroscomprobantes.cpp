// The two filter dialogs driven as the user does: what each combination of checks returns, the
// current row of an untouched list, and points of sale denied to the user never offered.

#include "reports/filtroscomprobantes.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/reports/reportes_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using namespace reportes;

// Runs both filter dialogs against a user who is denied point of sale 5, which leaves 3 and 4 to
// choose from. The tests hold positions to that: item 0 is point 3 and item 1 is point 4.
class FiltrosComprobantesTest : public ReportesTest
{
protected:
    // The denial has to be stored before a dialog opens, since the expected lists of points depend
    // on it.
    void sembrarReporte() override
    {
        exec(QStringLiteral("INSERT INTO UsuariosPuntosDeVentasDenegados (Id_Usuario, Id_PtoVta) "
                            "VALUES (%1, 5)")
                 .arg(kUsuario));
    }
    // Copies the item texts in list order, whatever their check state.
    static QStringList itemsDe(const QListWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
    // Clicks near the top left corner, over the check mark. The default is the centre of the
    // widget, which can fall outside the clickable part of a wide check box.
    static void clic(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, 4)); }
};

TEST_F(FiltrosComprobantesTest, SearchOptionsReturnWhatIsCheckedAndNothingElse)
{
    // Marcar acts on the open dialog and the other fields are what must come back. Empty Puntos
    // means no filter by point, and Vendedor 0 no seller.
    struct TCaso
    {
        const char *Nombre;
        std::function<void(TFrmComprobantesListadosFiltrarPor *)> Marcar;
        QString Puntos;
        bool ConProvincia;
        bool ConClase;
        qint32 Vendedor;
    };
    const TCaso casos[] = {
        { "nada", [](auto *) {}, {}, false, false, 0 },
        { "puntos todos", [](auto *f) { clic(f->cxChkBxPorPtoVta); }, QStringLiteral("3,4"), false,
            false, 0 },
        { "puntos desmarcados",
            [](auto *f) {
                // Asking for points and then unticking each of them gives the same empty text as
                // never asking.
                clic(f->cxChkBxPorPtoVta);
                for (int i = 0; i < f->cxChkCboBxPtoVta->count(); ++i)
                    f->cxChkCboBxPtoVta->item(i)->setCheckState(Qt::Unchecked);
            },
            {}, false, false, 0 },
        { "un punto",
            [](auto *f) {
                clic(f->cxChkBxPorPtoVta);
                // Unticking the first item, point 3, leaves "4".
                f->cxChkCboBxPtoVta->item(0)->setCheckState(Qt::Unchecked);
            },
            QStringLiteral("4"), false, false, 0 },
        { "provincia y clase sin abrir las listas",
            [](auto *f) {
                // Neither combo is opened, so the values returned have to be those of their first
                // rows.
                clic(f->cxChkBxPorProv);
                clic(f->cxChkBxPorClaseEmpresa);
            },
            {}, true, true, 0 },
        { "vendedor",
            [](auto *f) {
                // The button reaches the hooked company search below, which answers with V1 and id
                // 201.
                clic(f->cxChkBxPorVendedor);
                QTest::mouseClick(f->BtnBuscarVendedor, Qt::LeftButton);
                EXPECT_EQ(f->cxTxtEdtVendedor->text(), QStringLiteral("V1"));
            },
            {}, false, false, 201 },
        { "vendedor buscado y desmarcado",
            [](auto *f) {
                // The seller is found first and its box cleared afterwards; the id 201 already
                // loaded must not reach the filter.
                clic(f->cxChkBxPorVendedor);
                QTest::mouseClick(f->BtnBuscarVendedor, Qt::LeftButton);
                clic(f->cxChkBxPorVendedor);
            },
            {}, false, false, 0 },
    };
    QStringList titulos;
    // Replaces the company search. Filling e and returning true acts as a user choosing that
    // company, and the classes received must include V.
    platform::ScopedHook<bool(const QString &, TREmpresa &, const SetOfClasesEmpresas &)> buscar(
        DialogosReportes().CodigoEmpresa,
        [&](const QString &titulo, TREmpresa &e, const SetOfClasesEmpresas &clases) {
            titulos << titulo;
            EXPECT_TRUE(clases.contiene('V'));
            e.IdEmpresa = 201;
            e.Codigo = QStringLiteral("V1");
            return true;
        });
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nombre);
        // Declared outside the callback because they are compared after the dialog has closed.
        QString provincia, clase;
        dialogos::AlMostrarse<TFrmComprobantesListadosFiltrarPor>(
            [&](TFrmComprobantesListadosFiltrarPor *f) {
                EXPECT_EQ(f->windowTitle(), QStringLiteral("Opciones de Busqueda"));
                // The list of points stays disabled until its box is ticked, so this is checked
                // before Marcar.
                EXPECT_FALSE(f->cxChkCboBxPtoVta->isEnabled());
                c.Marcar(f);
                // Some cases may leave the list empty, and the denied point is looked for only
                // when there are items.
                if (f->cxChkCboBxPtoVta->count() > 0) {
                    EXPECT_FALSE(itemsDe(f->cxChkCboBxPtoVta).contains(QStringLiteral("Depósito")));
                }
                // The expected values are read from the first rows of the dialog itself, so the
                // test does not fix which province comes first.
                provincia = f->cxLkpCboBxProvincia->itemData(0).toString();
                clase = f->cxLkpCboBxClaseEmpresa->itemData(0).toString();
                QTest::keyClick(f, Qt::Key_F2);
            });
        TFiltroRptComprobantes filtro;
        filtro.CodProvincia = 99; // rewritten whatever was there
        ASSERT_EQ(PedirFiltroComprobantes(filtro), QMessageBox::Ok);
        EXPECT_EQ(filtro.IdsPtoVtaIN, c.Puntos);
        EXPECT_EQ(filtro.CodProvincia, c.ConProvincia ? provincia.toInt() : 0);
        // The class is a single character, with * standing for no class asked.
        EXPECT_EQ(QString(filtro.ClaseEmpresa), c.ConClase ? clase.left(1) : QStringLiteral("*"));
        if (c.ConClase) {
            EXPECT_EQ(clase, QStringLiteral("C"));
        }
        EXPECT_EQ(filtro.Vendedor.IdEmpresa, c.Vendedor);
        EXPECT_EQ(filtro.Empresa.IdEmpresa, 0);
        EXPECT_EQ(filtro.Transporte.IdEmpresa, 0);
        // An empty province would convert to 0, the same value as no filter, and the comparison
        // above would prove nothing.
        EXPECT_FALSE(provincia.isEmpty());
    }
    EXPECT_EQ(titulos.value(0), QStringLiteral("Seleccione un Vendedor"));
}

TEST_F(FiltrosComprobantesTest, MovementsGiveTheirTypeListsTitleAndPointsOfSale)
{
    // Puntos is empty both when the movement has no points of sale to choose and when all of them
    // are wanted.
    struct TCaso
    {
        const char *Nombre;
        std::function<void(TMovimientosAIncluir *)> Marcar;
        QString Tipos, Titulo, Puntos;
    };
    // Built from the same type sets the program uses, so a type added to a set does not break the
    // expected lists.
    const QString ventas = ConjuntoATexto(TiposVentas), compras = ConjuntoATexto(TiposCompras),
                  remitos = ConjuntoATexto(TiposRemitos),
                  presu = ConjuntoATexto(TiposPedidosPresupuestos);
    const TCaso casos[] = {
        { "vendidos y presupuestados",
            [](auto *f) {
                // With two boxes ticked, the type lists are joined by a comma and the titles by a
                // plus sign.
                clic(f->cxChkBxVendidos);
                clic(f->cxChkBxPresupuestados);
            },
            ventas + u',' + presu, QStringLiteral("Vendidos+Presu"), {} },
        { "comprados",
            [](auto *f) {
                // Purchases exclude sales and have no use for points of sale, so one box is
                // disabled and the panel hidden.
                clic(f->cxChkBxComprados);
                EXPECT_FALSE(f->cxChkBxVendidos->isEnabled());
                EXPECT_FALSE(f->PnlPtosVtas->isVisible());
            },
            compras, QStringLiteral("Comprados"), {} },
        { "remitidos de un punto de venta",
            [](auto *f) {
                clic(f->cxChkBxRemitidos);
                EXPECT_TRUE(f->PnlPtosVtas->isVisible());
                EXPECT_FALSE(f->cxChkBxComprados->isEnabled());
                // Clearing the "all" box opens the choice of points; unticking item 1 then leaves
                // only "3".
                clic(f->cxChkBxTodosPtosVtas);
                // Inside a lambda, ASSERT leaves only the lambda, which must return void. Here it
                // protects the access to item 1.
                ASSERT_EQ(f->cxChkCboBxPtoVta->count(), 2); // the denied one is not offered
                f->cxChkCboBxPtoVta->item(1)->setCheckState(Qt::Unchecked);
            },
            remitos, QStringLiteral("Remitidos"), QStringLiteral("3") },
        { "vendidos de todos los puntos", [](auto *f) { clic(f->cxChkBxVendidos); }, ventas,
            QStringLiteral("Vendidos"), {} },
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nombre);
        dialogos::AlMostrarse<TMovimientosAIncluir>([&](TMovimientosAIncluir *f) {
            // Accepting is blocked until a movement is ticked, for the button and for F2 alike.
            // The dialog still being visible shows that the first F2 did nothing.
            EXPECT_FALSE(f->BtnAceptar->isEnabled());
            QTest::keyClick(f, Qt::Key_F2); // nothing checked: F2 does not accept
            EXPECT_TRUE(f->isVisible());
            c.Marcar(f);
            EXPECT_TRUE(f->BtnAceptar->isEnabled());
            QTest::keyClick(f, Qt::Key_F2);
        });
        // Starts with a dummy value to show that the call replaces the text instead of adding to
        // it.
        QString tipos = QStringLiteral("x"), titulo, puntos;
        ASSERT_EQ(PedirMovimientosAIncluir(tipos, titulo, puntos), QMessageBox::Ok);
        EXPECT_EQ(tipos, c.Tipos);
        EXPECT_EQ(titulo, c.Titulo);
        EXPECT_EQ(puntos, c.Puntos);
    }
}

} // namespace
