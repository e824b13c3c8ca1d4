// The sales directives editor driven as a user would: new directives, their lists and values,
// deletions (rows marked 22 and the "all" flags they reset), and the directives it keeps enforced
// by the check.

#include "invoicing/directivas/directivasventas.h"
#include "invoicing/directivas/frmdirectivasventas.h"
#include "platform/hook.h"
#include "session/comandosmenu.h"
#include "tests/invoicing/directivas_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

// Drives the directives editor by clicking its buttons, then checks both the widgets and the rows
// stored on the server. The pickers the form would open are replaced by lambdas that take their
// answers from queues, so a test fills m_elecciones or m_valores before the click that uses them.
// Confirmations and warnings go through MsjGuion, whose replies are also queued in advance. An
// exhausted picker queue acts as a user who cancels.
class FrmDirectivasVentasTest : public DirectivasPrueba
{
protected:
    void SetUp() override
    {
        DirectivasPrueba::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        TSelectoresDirectivas s;
        // The three list pickers and the point of sale share one queue. The answers must therefore
        // be queued in the order of the clicks, whatever kind of element each button asks for.
        s.Empresas = [this](QString &ids) { return elegir(ids); };
        s.Vendedores = [this](QString &ids) { return elegir(ids); };
        s.Articulos = [this](QString &ids) { return elegir(ids); };
        s.PuntoDeVenta = [this](qint64 &id) {
            QString t;
            if (!elegir(t))
                return false;
            id = t.toLongLong();
            return true;
        };
        // The title is noted before the queue is looked at, so a cancelled question leaves its
        // title too. An empty m_titulos thus means that the value was not asked at all.
        s.Valor = [this](const QString &titulo, TImporte &valor) {
            m_titulos << titulo;
            if (m_valores.isEmpty())
                return false;
            valor = m_valores.takeFirst();
            return true;
        };
        // Keeps the selectors that were installed before, because the new lambdas hold this
        // fixture's pointer and must not outlive it.
        m_anteriores = FijarSelectoresDirectivas(s);
    }
    void TearDown() override
    {
        // Restored before the base class tears down, while the fixture the lambdas point to still
        // exists.
        FijarSelectoresDirectivas(m_anteriores);
        DirectivasPrueba::TearDown();
    }
    // Hands out the queued answers in order. With none left it returns false and leaves ids
    // untouched, as a cancelled picker would.
    bool elegir(QString &ids)
    {
        if (m_elecciones.isEmpty())
            return false;
        ids = m_elecciones.takeFirst();
        return true;
    }
    // The column goes into the SQL as written, so callers may pass a whole expression such as
    // CONCAT_WS to compare several fields at once. It must not contain a percent sign followed by
    // a digit, which the second arg() could take for its own place.
    QString dir(const QString &columna, qint64 id)
    {
        return valor(QStringLiteral("SELECT %1 FROM DirectivasDeVentas WHERE Id_Directiva = %2")
                         .arg(columna)
                         .arg(id))
            .toString();
    }
    // Lists the rows with state 20, leaving out those a deletion marked 22. Sorting by the
    // selected column keeps the expected lists independent of the order of insertion.
    QStringList vivos(const char *tabla, const char *columna, qint64 id)
    {
        return columna_(QStringLiteral("SELECT %1 FROM %2 WHERE Id_Directiva = %3 AND Estado = 20 "
                                       "ORDER BY 1")
                            .arg(QString::fromLatin1(columna), QString::fromLatin1(tabla))
                            .arg(id));
    }
    // Gives the inherited columna() a second name, because in vivos the parameter called columna
    // hides it.
    QStringList columna_(const QString &sql) { return columna(sql); }
    // A new directive typed and stored through the form; returns the id of its tree node.
    qint64 nueva(TFrmDirectivasDeVentasABM &f, const QString &nombre)
    {
        f.BtnAgregarDirectiva->click();
        f.EdtNombre->setText(nombre);
        f.BtnGrabarDirectiva->click();
        return f.TreeDirectivas->currentItem()->data(0, Qt::UserRole).toLongLong();
    }
    // Picks by the item's data and not by its position. An unknown value makes findData return -1,
    // which clears the selection without any error.
    static void elegirCombo(QComboBox *c, int dato) { c->setCurrentIndex(c->findData(dato)); }

    QStringList m_elecciones;
    QList<TImporte> m_valores;
    QStringList m_titulos;
    TSelectoresDirectivas m_anteriores;
};

TEST_F(FrmDirectivasVentasTest, DosDirectivasSeGuardanYSeHacenCumplir)
{
    MsjGuion guion;
    TFrmDirectivasDeVentasABM f;
    f.CargarArbolDirectivas();
    // The form has to be shown even though no one looks at it: isVisible() is false for the
    // children of a window that is not shown, and the post button is checked that way.
    f.show();
    EXPECT_EQ(f.TreeDirectivas->topLevelItemCount(), 0);
    EXPECT_FALSE(f.BtnEditarDirectiva->isEnabled());

    // A new directive: a proposed name, the post button; an empty name is refused.
    f.BtnAgregarDirectiva->click();
    EXPECT_EQ(f.EdtNombre->text(), QStringLiteral("Directiva 1"));
    EXPECT_TRUE(f.BtnGrabarDirectiva->isVisible());
    f.EdtNombre->clear();
    f.BtnGrabarDirectiva->click();
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Debe establecer un nombre para la DirVítica"));
    // Pressing the add button only prepares the directive. No row exists until it is posted with a
    // name.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM DirectivasDeVentas"), 0);
    f.EdtNombre->setText(QStringLiteral("Tope tornillos"));
    f.BtnGrabarDirectiva->click();
    const qint64 d1 = f.TreeDirectivas->currentItem()->data(0, Qt::UserRole).toLongLong();
    // The queries and checks that follow are all tied to this id, so the test stops here if
    // nothing was stored.
    ASSERT_NE(d1, 0);
    EXPECT_EQ(f.IdDirVenta, d1);
    EXPECT_FALSE(f.BtnGrabarDirectiva->isVisible());
    // Defaults: no kind, no period, every "all" flag on, the entity and the user.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Nombre, Id_DirectVenParam, Id_Plazo, "
                                     "AplicaATodosEmp, AplicaATodosVendedor, AplicaATodosArt, "
                                     "AplicaATodosPtosVts, Id_Entidad, Usuario, Estado) FROM "
                                     "DirectivasDeVentas")),
        QStringList { QStringLiteral("Tope tornillos|0|0|1|1|1|1|5|cajero|20") });
    EXPECT_EQ(f.Tabs->isTabVisible(0), false);

    // Quantity of article 1 for customer 40 this month, up to 10.
    elegirCombo(f.CmbParametros, 2);
    elegirCombo(f.CmbPlazos, 2);
    // Clearing an "all" flag is what brings up the tab of its list. Only the company and article
    // flags are cleared, so tab 1 stays hidden.
    f.ChkTodosEmp->setChecked(false);
    f.ChkTodosArt->setChecked(false);
    EXPECT_TRUE(f.Tabs->isTabVisible(0));
    EXPECT_TRUE(f.Tabs->isTabVisible(2));
    EXPECT_FALSE(f.Tabs->isTabVisible(1));
    // The first entry goes to the companies button and the second to the articles button. Customer
    // 41 is associated along with 40.
    m_elecciones = { QStringLiteral("40,41"), QStringLiteral("1") };
    f.BtnAsociarEmpresas->click();
    EXPECT_EQ(f.GrdEmpresas->rowCount(), 2);
    EXPECT_EQ(f.GrdEmpresas->item(0, 1)->text(), QStringLiteral("Cuarenta SA"));
    f.BtnAgregarArticulos->click();
    // Stops the test if the row is missing, since item() would return a null pointer further down.
    ASSERT_EQ(f.GrdArticulos->rowCount(), 1);
    m_valores = { imp("10") };
    f.BtnCambiarValor->click();
    // The kind chosen in the combo decides the wording: 2 asks for a quantity, while kind 1 asks
    // for an amount. value(0) gives an empty text, not a crash, if no title was noted.
    EXPECT_EQ(m_titulos.value(0), QStringLiteral("Hasta Alcanzar o Superar la Cantidad"));
    EXPECT_EQ(f.GrdArticulos->item(0, 2)->text(), QStringLiteral("10,00"));

    // A second one: no discounts for customer 41. Moving to it stores the first one's data.
    const qint64 d2 = nueva(f, QStringLiteral("Sin descuentos"));
    // Read from the server and not from the widgets, which already show the second directive: kind
    // 2, period 2, and the company and article flags off.
    EXPECT_EQ(dir(QStringLiteral("CONCAT_WS('|', Id_DirectVenParam, Id_Plazo, AplicaATodosEmp, "
                                 "AplicaATodosArt)"),
                  d1),
        QStringLiteral("2|2|0|0"));
    elegirCombo(f.CmbParametros, 6);
    f.ChkTodosEmp->setChecked(false);
    m_elecciones = { QStringLiteral("41") };
    f.BtnAsociarEmpresas->click();
    // The value of a discount directive is not asked.
    f.BtnSalir->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.TreeDirectivas->topLevelItemCount(), 2);
    EXPECT_NE(d1, d2);

    // Forgets the messages of the editing part, so the count at the end covers the checks alone.
    guion.limpiar();
    // The limit itself is still allowed: 10 passes and 10.5 is refused. A quantity of 100 passes
    // for article 2, which is not on the list. Kind 6 refuses customer 41 even with a zero value
    // and lets 40 through.
    EXPECT_TRUE(VerificarDirectivasDeVentas(2, 40, 60, true, imp("10"), 1, 1));
    EXPECT_FALSE(VerificarDirectivasDeVentas(2, 40, 60, true, imp("10.5"), 1, 1));
    EXPECT_TRUE(VerificarDirectivasDeVentas(2, 40, 60, true, imp("100"), 1, 2));
    EXPECT_FALSE(VerificarDirectivasDeVentas(6, 41, 60, true, TImporte(), 1, 1));
    EXPECT_TRUE(VerificarDirectivasDeVentas(6, 40, 60, true, TImporte(), 1, 1));
    // One message for each of the two refusals; the three accepted calls show nothing.
    EXPECT_EQ(guion.pedidos().size(), 2u);
}

TEST_F(FrmDirectivasVentasTest, EliminarFilasMarca22YRestableceLasBanderas)
{
    MsjGuion guion;
    TFrmDirectivasDeVentasABM f;
    f.CargarArbolDirectivas();
    f.show();
    const qint64 d = nueva(f, QStringLiteral("Listas"));
    elegirCombo(f.CmbParametros, 1);
    // The four flags are cleared first so that each list can be filled and its flag later watched
    // on deletion.
    for (QCheckBox *c : { f.ChkTodosEmp, f.ChkTodosVend, f.ChkTodosArt, f.ChkTodosPtos })
        c->setChecked(false);
    // In the order of the four clicks below: companies, sellers, articles and point of sale.
    m_elecciones = { QStringLiteral("40,41"), QStringLiteral("60"), QStringLiteral("1,2"),
        QStringLiteral("1") };
    f.BtnAsociarEmpresas->click();
    f.BtnAsociarVendedores->click();
    f.BtnAgregarArticulos->click();
    f.BtnAgregarPtoVta->click();
    EXPECT_EQ(f.GrdPtosVtas->item(0, 0)->text(), QStringLiteral("0001 - Manual"));

    // "No" keeps the row.
    guion.responderNo();
    // The reply is queued before the click because the question is answered while click() is still
    // running.
    f.BtnEliminarEmpresa->click();
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Seguro Asociación con Cuarenta SA ?"));
    EXPECT_EQ(vivos("DirectivasDeVentasEmpresas", "Id_Empresa", d), (QStringList { "40", "41" }));

    // One customer of two: the list still limits.
    guion.responderSi();
    f.GrdEmpresas->setCurrentCell(0, 0);
    f.BtnEliminarEmpresa->click();
    EXPECT_EQ(vivos("DirectivasDeVentasEmpresas", "Id_Empresa", d), QStringList { "41" });
    // The deleted association stays in the table with state 22, so a reader of these tables has to
    // filter by state.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DirectivasDeVentasEmpresas WHERE Estado "
                                    "= 22 AND Id_Empresa = 40")),
        1);
    EXPECT_EQ(dir(QStringLiteral("AplicaATodosEmp"), d), QStringLiteral("0"));
    EXPECT_FALSE(f.ChkTodosEmp->isChecked());

    // All of them: the flag is set again, the tab goes away.
    guion.responderSi();
    f.BtnEliminarEmpresas->click();
    EXPECT_EQ(
        guion.ultimo().texto, QStringLiteral("Seguro de eliminar todas las Empresas Asociadas ?"));
    EXPECT_TRUE(vivos("DirectivasDeVentasEmpresas", "Id_Empresa", d).isEmpty());
    // With no company left to limit to, the directive applies to everyone again. The flag is
    // stored as 1 and the check box follows it.
    EXPECT_EQ(dir(QStringLiteral("AplicaATodosEmp"), d), QStringLiteral("1"));
    EXPECT_TRUE(f.ChkTodosEmp->isChecked());
    EXPECT_FALSE(f.Tabs->isTabVisible(0));

    guion.responderSi();
    f.BtnEliminarVendedores->click();
    EXPECT_EQ(dir(QStringLiteral("AplicaATodosVendedor"), d), QStringLiteral("1"));

    // Articles one by one: the flag comes back only with the last one.
    guion.responderSi().responderSi();
    f.GrdArticulos->setCurrentCell(0, 0);
    f.BtnEliminarArticulo->click();
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Seguro de eliminar Ítem : Tornillo"));
    EXPECT_EQ(dir(QStringLiteral("AplicaATodosArt"), d), QStringLiteral("0"));
    // No row is selected again before this click: the form itself must leave the remaining article
    // as the current one after the first deletion.
    f.BtnEliminarArticulo->click();
    EXPECT_EQ(dir(QStringLiteral("AplicaATodosArt"), d), QStringLiteral("1"));

    // A point of sale leaves its flag alone.
    guion.responderSi();
    f.BtnEliminarPtoVta->click();
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("Desea eliminar la asignación del Punto de Venta denegado 0001 - Manual ?"));
    EXPECT_TRUE(vivos("DirectivasDeVentasPtosVtas", "Id_PtoVta", d).isEmpty());
    // Unlike the other three lists, this one names denied points of sale, as the question says.
    // Emptying it leaves the flag at 0.
    EXPECT_EQ(dir(QStringLiteral("AplicaATodosPtosVts"), d), QStringLiteral("0"));
    // Seven deletions were clicked and seven replies queued, so no question should have gone
    // without its answer.
    EXPECT_EQ(guion.sinGuion(), 0);
}

TEST_F(FrmDirectivasVentasTest, ValoresListasMalFormadasYEliminarDirectiva)
{
    MsjGuion guion;
    TFrmDirectivasDeVentasABM f;
    f.CargarArbolDirectivas();
    f.show();
    const qint64 d = nueva(f, QStringLiteral("Importe"));
    f.ChkTodosArt->setChecked(false);

    // A list that is not only digits and commas reaches no SQL.
    m_elecciones = { QStringLiteral("1) OR (1=1"), QStringLiteral("1,2") };
    // The first click takes the malformed entry and the second the valid one, which also shows
    // that a refused list leaves the form usable.
    f.BtnAgregarArticulos->click();
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("La lista de elementos elegidos")));
    EXPECT_EQ(f.GrdArticulos->rowCount(), 0);
    f.BtnAgregarArticulos->click();
    EXPECT_EQ(f.GrdArticulos->rowCount(), 2);

    // Without a kind the value is not asked; kind 1 stores the amount mask, read back exactly.
    f.BtnCambiarValor->click();
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Directiva sin parametros."));
    // No title was noted, so the form stopped before opening the value picker.
    EXPECT_TRUE(m_titulos.isEmpty());
    elegirCombo(f.CmbParametros, 1);
    m_valores = { imp("1500") };
    f.BtnCambiarValor->click();
    EXPECT_EQ(m_titulos, QStringList { QStringLiteral("Hasta Alcanzar o Superar el Importe") });
    const QString guardado
        = valor(QStringLiteral("SELECT ValorVariant FROM DirectivasDeVentasArticulos "
                               "WHERE Id_Articulo = 1"))
              .toString();
    // The value is stored as text with a point for thousands and a comma for decimals. Read as a
    // plain number, 1.500,00 could pass for 1.5, so LeerValorDirectiva has to undo the same mask
    // and give 1500.
    EXPECT_EQ(guardado, QStringLiteral("1.500,00"));
    EXPECT_EQ(LeerValorDirectiva(guardado), imp("1500"));
    // Cancelling the value keeps it.
    f.BtnCambiarValor->click();
    // The single queued value was used by the previous click, so this time the picker returned
    // false and the grid keeps its text.
    EXPECT_EQ(f.GrdArticulos->item(0, 2)->text(), QStringLiteral("1.500,00"));

    // Deleting the directive asks first; "No" keeps it.
    nueva(f, QStringLiteral("Otra"));
    EXPECT_EQ(f.TreeDirectivas->topLevelItemCount(), 2);
    // A name cleared while editing is refused on leaving, and the tree stays on its directive.
    f.EdtNombre->clear();
    // Moving to another node tries to store the current directive first. As its name is empty the
    // move is undone, and the same move works once the name is typed again.
    f.TreeDirectivas->setCurrentItem(f.TreeDirectivas->topLevelItem(0));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Debe establecer un nombre para la DirVítica"));
    EXPECT_EQ(f.TreeDirectivas->currentItem()->text(0), QStringLiteral("Otra"));
    f.EdtNombre->setText(QStringLiteral("Otra"));
    f.TreeDirectivas->setCurrentItem(f.TreeDirectivas->topLevelItem(0));
    EXPECT_EQ(f.IdDirVenta, d);
    guion.responderNo();
    f.BtnEliminarDirectiva->click();
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Seguro de eliminar la Directiva Importe?"));
    EXPECT_EQ(dir(QStringLiteral("Estado"), d), QStringLiteral("20"));
    guion.responderSi();
    f.BtnEliminarDirectiva->click();
    // The directive's row is also kept and marked 22; it is the tree that stops showing it.
    EXPECT_EQ(dir(QStringLiteral("Estado"), d), QStringLiteral("22"));
    EXPECT_EQ(f.TreeDirectivas->topLevelItemCount(), 1);
    EXPECT_EQ(f.TreeDirectivas->topLevelItem(0)->text(0), QStringLiteral("Otra"));
}

// Checks that the menu action opens this editor, by running the command and closing the dialog
// from inside its own event loop.
TEST_F(FrmDirectivasVentasTest, ElMenuAbreElEditor)
{
    const TComandoMenu comando = ComandoMenu(QStringLiteral("ActTAdminDirectivasDeVentas"));
    ASSERT_TRUE(comando);
    QString titulo;
    // The timer is set before the command because comando() does not return while the modal dialog
    // is open. The timer fires within the dialog's loop, notes the title and presses the exit
    // button; without it the test would hang.
    QTimer::singleShot(0, [&titulo] {
        auto *f = qobject_cast<TFrmDirectivasDeVentasABM *>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        titulo = f->windowTitle();
        f->BtnSalir->click();
    });
    comando();
    // Filled in by the timer through the captured reference, so an empty text here would mean that
    // the editor was not the active dialog.
    EXPECT_EQ(titulo, QStringLiteral("Administrar Directivas de Ventas"));
}

} // namespace
} // namespace pruebas
