// VAT-book formats: the editor's catalogue defaults, saving and its refusals, the list of formats
// reached from the main menu.

#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "taxbooks/formatoslibroiva.h"
#include "taxbooks/pantalla/frmlibroivaabm.h"
#include "taxbooks/pantalla/frmlibroivaeditarformato.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesiondtmod.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <latch>
#include <string>
#include <thread>

namespace {

using TFila = TFrmLibroIVAEditarFormato::TFilaColumna;

// Starts from a single stored format, number 7, whose second column uses ImpLaudo, a field the
// chooser does not offer for new columns. The helpers number columns from 1, as the table does,
// while the arrays start at 0.
class FormatosLibroIVATest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        exec(
            "INSERT INTO LibroIvaFormatos (Id_LibroIVAFormato, NombreFormato, Titulo, Col1_Titulo, "
            "Col1_Campo, Col1_Ancho, Col1_EsImporte, Col1_Totaliza, Col2_Titulo, Col2_Campo, "
            "Col2_Ancho) VALUES (7, 'Ventas', 'Libro @CLASE', 'Total', 'Total', 10, TRUE, TRUE, "
            "'Laudo', 'ImpLaudo', 10)");
    }

    // Chooses the catalogue entry shown as `texto` in the chooser of column n, as a user would.
    static void elegir(TFrmLibroIVAEditarFormato &f, int n, const QString &texto)
    {
        QComboBox *c = f.Columna[size_t(n - 1)].Campo;
        // An empty text means the blank entry, which is row 0. An unknown text gives -1 and fails
        // the ASSERT, which leaves this helper but not the test that called it.
        const int i = texto.isEmpty() ? 0 : c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // Setting the index from code does not emit activated, so it is emitted by hand; the
        // editor fills in the column's defaults in response to it.
        emit c->activated(i);
    }
    static const TFila &fila(TFrmLibroIVAEditarFormato &f, int n)
    {
        return f.Columna[size_t(n - 1)];
    }
    // A value read on the data module's connection, which holds the editor's temporary table.
    static QString valorDtMod(const char *sql)
    {
        auto q = ConsultaDtMod({ QString::fromLatin1(sql) });
        q->open();
        return q->field(0).asString();
    }
};

TEST_F(FormatosLibroIVATest, NuevoFormatoTomaLosValoresDelCatalogoAlElegirCampo)
{
    TFrmLibroIVAEditarFormato f;
    // Mode 1 opens a new format, with 0 as its number; mode 0, used further down, edits the stored
    // format whose number is given.
    ASSERT_TRUE(f.Abrir(1, 0));
    EXPECT_EQ(f.EditTitulo->text(), QStringLiteral("Libro de IVA @CLASE"));
    EXPECT_FALSE(f.ChkApaisado->isChecked());
    for (const TFila &c : f.Columna) {
        EXPECT_EQ(c.Campo->currentIndex(), 0) << c.N;
        EXPECT_FALSE(c.Titulo->isEnabled()) << c.N;
        EXPECT_FALSE(c.Negrita->isEnabled()) << c.N;
        EXPECT_FALSE(c.Totaliza->isEnabled()) << c.N;
    }
    // The blank row and the catalogue, less the entries that name no column of the book.
    EXPECT_EQ(fila(f, 1).Campo->count(), 1 + 87 - 3);
    EXPECT_LT(fila(f, 1).Campo->findText(QStringLiteral("ImpLaudo")), 0);
    EXPECT_LT(fila(f, 1).Campo->findText(QStringLiteral("Nro.Modificación")), 0);
    EXPECT_LT(fila(f, 1).Campo->findText(QStringLiteral("Ret.Ganancias")), 0);
    EXPECT_GE(fila(f, 1).Campo->findText(QStringLiteral("Condición IVA Personalizada")), 0);

    // Expected state after choosing a field. Whether the total box is enabled is kept apart from
    // whether it is checked, and both apart from being an amount: Saldo is an amount that cannot
    // be totalled.
    struct Caso
    {
        int n;
        const char *campo;
        int ancho;
        bool negrita, importe, totaliza, totalizaHabilitado;
    };
    // The column numbers are spread up to 32 so that two-digit ones are covered too; a mix-up
    // between 2 and 12 would overwrite the company name.
    const Caso casos[] = {
        { 1, "Fecha Comprobante", 8, false, false, false, false },
        { 2, "Nombre Empresa", 40, false, false, false, false },
        { 3, "Total", 10, true, true, true, true },
        { 12, "Saldo", 10, false, true, false, false },
        { 17, "Importe IVA 21%", 10, false, true, true, true },
        { 32, "Codigo Provincia", 3, false, false, false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        elegir(f, c.n, QString::fromUtf8(c.campo));
        const TFila &r = fila(f, c.n);
        EXPECT_TRUE(r.Titulo->isEnabled());
        // Choosing a field copies its catalogue name into the title and its catalogue width into
        // both the value and the upper limit, so Nombre Empresa starts at 40 and can go down to 30
        // but not up.
        EXPECT_EQ(r.Titulo->text(), QString::fromUtf8(c.campo));
        EXPECT_EQ(r.Ancho->value(), c.ancho);
        EXPECT_EQ(r.Ancho->maximum(), c.ancho) << "a width can only be narrowed";
        EXPECT_TRUE(r.Negrita->isEnabled());
        EXPECT_EQ(r.Negrita->isChecked(), c.negrita);
        EXPECT_EQ(r.EsImporte, c.importe);
        EXPECT_EQ(r.Totaliza->isEnabled(), c.totalizaHabilitado);
        EXPECT_EQ(r.Totaliza->isChecked(), c.totaliza);
    }
    // Column 12 was addressed, not column 2 (which keeps its company name).
    EXPECT_EQ(fila(f, 2).Campo->currentText(), QStringLiteral("Nombre Empresa"));

    // The user narrows a width, sets bold and retitles; the blank entry clears a column.
    fila(f, 2).Ancho->setValue(30);
    fila(f, 2).Negrita->setChecked(true);
    fila(f, 2).Titulo->setText(QStringLiteral("Razón Social"));
    // Choosing the blank entry has to undo what the earlier choice in column 32 filled in: title,
    // width and total.
    elegir(f, 32, {});
    EXPECT_EQ(fila(f, 32).Ancho->value(), 0);
    EXPECT_FALSE(fila(f, 32).Ancho->isEnabled());
    EXPECT_TRUE(fila(f, 32).Titulo->text().isEmpty());
    EXPECT_FALSE(fila(f, 32).Totaliza->isChecked());

    f.EditNombre->setText(QStringLiteral("compras"));
    MsjGuion guion;
    f.Guardar();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(guion.pedidos().empty());

    TFormatoLibroIVA g;
    ASSERT_TRUE(CargarFormatoLibroIVA(
        valor("SELECT Id_LibroIVAFormato FROM LibroIvaFormatos WHERE NombreFormato = 'Compras'")
            .toLongLong(),
        g))
        << "the first letter upper-cased";
    // Reads the format back from the database, so what follows checks what was stored, not what
    // the editor shows. Col starts at 0: Col[11] is column 12 and Col[16] is column 17. Fields are
    // stored by their data name, so "Fecha Comprobante" becomes Fecha and "Importe IVA 21%"
    // becomes IVA21.
    EXPECT_EQ(g.Titulo, QStringLiteral("Libro de IVA @CLASE"));
    EXPECT_EQ(g.Col[0].Campo, QStringLiteral("Fecha"));
    EXPECT_EQ(g.Col[1].Campo, QStringLiteral("NombreEmpresa"));
    EXPECT_EQ(g.Col[1].Ancho, 30);
    EXPECT_TRUE(g.Col[1].Negrita);
    EXPECT_EQ(g.Col[1].Titulo, QStringLiteral("Razón Social"));
    EXPECT_EQ(g.Col[2].Campo, QStringLiteral("Total"));
    EXPECT_TRUE(g.Col[2].Negrita && g.Col[2].EsImporte && g.Col[2].Totaliza);
    EXPECT_EQ(g.Col[11].Campo, QStringLiteral("Saldo"));
    EXPECT_TRUE(g.Col[11].EsImporte);
    EXPECT_FALSE(g.Col[11].Totaliza);
    EXPECT_EQ(g.Col[16].Campo, QStringLiteral("IVA21"));
    // Column 32 was chosen and then cleared, column 5 was not touched; both must be stored as
    // unused.
    EXPECT_FALSE(g.Col[31].Usada());
    EXPECT_FALSE(g.Col[4].Usada());
}

TEST_F(FormatosLibroIVATest, ElCatalogoVivePorConexionMientrasElEditorEstaAbierto)
{
    {
        // Constructing the editor is enough to create the temporary table, as Abrir is not called
        // here. The inner block sets its lifetime: the destructor must drop it.
        TFrmLibroIVAEditarFormato f;
        // The 87 catalogue entries and the blank row, which is the one with a NULL field name.
        EXPECT_EQ(valorDtMod("SELECT COUNT(*) FROM Tmp_LIVAFormatos"), QStringLiteral("88"));
        // The four values run together: width 10, then bold, amount and total as 1 each, giving
        // "10111".
        EXPECT_EQ(valorDtMod("SELECT CONCAT(Largo, Negrita, EsImporte, Totaliza) FROM "
                             "Tmp_LIVAFormatos WHERE NomCampo = 'Total'"),
            QStringLiteral("10111"));
        EXPECT_EQ(valorDtMod("SELECT COUNT(*) FROM Tmp_LIVAFormatos WHERE NomCampo IS NULL"),
            QStringLiteral("1"));
    }
    // This uses the same connection as the queries above, so the error shows that the table is
    // gone and not merely out of sight.
    EXPECT_THROW(valorDtMod("SELECT COUNT(*) FROM Tmp_LIVAFormatos"), platform::DatabaseError)
        << "dropped on close";
}

TEST_F(FormatosLibroIVATest, NombreVacioORepetidoEnOtraLetraSeRechaza)
{
    TFrmLibroIVAEditarFormato f;
    ASSERT_TRUE(f.Abrir(1, 0));
    MsjGuion guion;
    // The name is still empty, so saving stops at the first check. The second attempt differs from
    // the stored "Ventas" in case alone and must be refused as well.
    f.Guardar();
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Debe asignar un Nombre al Formato."));
    f.EditNombre->setText(QStringLiteral("VENTAS"));
    f.Guardar();
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Ya Existe un Formato con ese Nombre."));
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM LibroIvaFormatos").toInt(), 1);

    // Two workstations saving the same new name at once: the table's key keeps one.
    TFormatoLibroIVA otro;
    otro.NombreFormato = QStringLiteral("ventas");
    // Saves without going through the editor, so the refusal has to come from the saving function
    // itself, as a result the caller can tell apart from other failures.
    EXPECT_EQ(GrabarFormatoLibroIVA(otro), TGrabacionFormato::NombreRepetido);
    QSqlQuery q(db());
    EXPECT_FALSE(q.exec("INSERT INTO LibroIvaFormatos (NombreFormato) VALUES ('VeNtAs')"));
    // 1062 is MySQL's error for a duplicate key. It shows that the table's unique key ignores case
    // by itself, even for a plain INSERT.
    EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("1062"));
}

TEST_F(FormatosLibroIVATest, DosPuestosQueGrabanElMismoNombreNuevoALaVezGuardanUno)
{
    // This workstation's editor holds a new format named "compras".
    TFrmLibroIVAEditarFormato f;
    ASSERT_TRUE(f.Abrir(1, 0));
    f.EditNombre->setText(QStringLiteral("compras"));
    elegir(f, 1, QStringLiteral("Total"));
    // Another workstation stores "COMPRAS" in a unit it has not committed yet: this editor's
    // check does not see it, its insert waits on the name's key until the other commits.
    std::latch insertado(1);
    std::string error;
    std::thread otro([&] {
        // The thread opens its own connection, because a Qt database connection may be used just
        // from the thread that created it. The inner block ends the query and the database handle
        // before the connection goes away.
        platform::Connection c(nullptr, QStringLiteral("formatos_otro_puesto"));
        if (!testsupport::openOnTestServer(&c, databaseName())) {
            error = "sin conexión";
            insertado.count_down();
            return;
        }
        {
            QSqlDatabase d = c.sqlDatabase();
            QSqlQuery q(d);
            // Without an explicit transaction the insert would be committed at once and the
            // editor's own check would find the name, so the wait on the key would not be
            // exercised.
            if (!d.transaction()
                || !q.exec(QStringLiteral("INSERT INTO LibroIvaFormatos (NombreFormato, Titulo) "
                                          "VALUES ('COMPRAS', 'del otro puesto')")))
                error = q.lastError().text().toStdString();
            insertado.count_down();
            // Holds the transaction open after the signal, giving the editor time to pass its
            // check and block on the insert. With a much shorter pause the commit could come
            // first, and the same message would then come from the check instead of the key.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            if (!d.commit())
                error = d.lastError().text().toStdString();
        }
    });
    insertado.wait();
    MsjGuion guion;
    f.Guardar();
    // Joined before any ASSERT, since destroying a thread that is still joinable ends the program.
    // The join also makes it valid to read the error text the thread may have written.
    otro.join();
    ASSERT_EQ(error, "");
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Ya Existe un Formato con ese Nombre.") });
    EXPECT_NE(f.result(), QDialog::Accepted);
    // COALESCE is needed because CONCAT returns NULL if any part is NULL. The expected text ends
    // in a bar, as the other row has no first column; had this editor's data been stored, "Total"
    // would follow it.
    EXPECT_EQ(columna("SELECT CONCAT(NombreFormato, '|', Titulo, '|', COALESCE(Col1_Campo, '')) "
                      "FROM LibroIvaFormatos WHERE UPPER(NombreFormato) = 'COMPRAS'"),
        QStringList { QStringLiteral("COMPRAS|del otro puesto|") })
        << "the other workstation's row, nothing of this one";
    // The editor keeps what was typed and stores it under another name: no lock is left.
    f.EditNombre->setText(QStringLiteral("Compras propias"));
    // The same editor saves again after the refusal, so a failed save must leave neither an open
    // transaction nor lost input: column 1 still holds Total.
    f.Guardar();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(valor("SELECT Col1_Campo FROM LibroIvaFormatos WHERE NombreFormato = 'Compras "
                    "propias'")
                  .toString(),
        QStringLiteral("Total"));
}

TEST_F(FormatosLibroIVATest, EditarConservaElNombreYLosCamposSinColumna)
{
    TFrmLibroIVAEditarFormato f;
    ASSERT_TRUE(f.Abrir(0, 7));
    EXPECT_TRUE(f.EditNombre->isReadOnly());
    EXPECT_FALSE(f.BtnGuardar->isEnabled()) << "nothing changed yet";
    EXPECT_EQ(fila(f, 1).Campo->currentText(), QStringLiteral("Total"));
    // ImpLaudo is absent from the chooser of a new format, yet here the stored field name must be
    // found in the current entry's data; otherwise saving would lose the column.
    EXPECT_EQ(fila(f, 2).Campo->currentData(Qt::UserRole).toString(), QStringLiteral("ImpLaudo"));
    // Any real change enables saving; the orientation is used because it leaves the columns alone,
    // so a difference in them afterwards would come from loading or saving.
    f.ChkApaisado->setChecked(true);
    EXPECT_TRUE(f.BtnGuardar->isEnabled());
    MsjGuion guion;
    f.Guardar();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    TFormatoLibroIVA g;
    ASSERT_TRUE(CargarFormatoLibroIVA(7, g));
    EXPECT_TRUE(g.Apaisado);
    EXPECT_EQ(g.NombreFormato, QStringLiteral("Ventas"));
    EXPECT_EQ(g.Col[1].Campo, QStringLiteral("ImpLaudo")) << "kept as stored";
    EXPECT_TRUE(g.Col[0].Totaliza);
    // A number that matches no stored format makes Abrir return false.
    EXPECT_FALSE(f.Abrir(0, 999));
}

TEST_F(FormatosLibroIVATest, LaListaDelMenuCreaEditaYBorraFormatos)
{
    TComandoMenu comando = ComandoMenu(QStringLiteral("ActCompLIVADefinir"));
    ASSERT_TRUE(bool(comando));
    MsjGuion guion;
    // Answers are used up in order: the first deletion gets "No", the second "Yes".
    guion.responderNo().responderSi();
    bool visto = false;
    // Two modal windows are nested here. This timer runs inside the list's event loop, and the one
    // queued before the click on BtnNueva runs inside the editor's. Each has to be queued before
    // the call that blocks.
    QTimer::singleShot(0, [&] {
        auto *lista = qobject_cast<TFrmLibroIVAABM *>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        visto = true;
        EXPECT_EQ(lista->MyQFormatos->recordCount(), 1);
        EXPECT_TRUE(lista->BtnEdita->isEnabled());
        // New: the editor opens on a new format; it is saved and the list shows it.
        QTimer::singleShot(0, [] {
            auto *ed = qobject_cast<TFrmLibroIVAEditarFormato *>(QApplication::activeModalWidget());
            ASSERT_TRUE(ed);
            EXPECT_EQ(ed->Modo, 1);
            ed->EditNombre->setText(QStringLiteral("Compras"));
            // A successful save also closes the editor, which lets the click on BtnNueva return
            // and the list be checked with its new row.
            ed->Guardar();
        });
        lista->BtnNueva->click();
        EXPECT_EQ(lista->MyQFormatos->recordCount(), 2);
        // Deleting acts on the current record, so the list is placed on Ventas before each attempt
        // instead of relying on where the previous step left it.
        ASSERT_TRUE(
            lista->MyQFormatos->locate(QStringLiteral("NombreFormato"), QStringLiteral("Ventas")));
        // Delete: "No" keeps it, "Yes" deletes it.
        lista->BtnBorrar->click();
        EXPECT_EQ(lista->MyQFormatos->recordCount(), 2);
        ASSERT_TRUE(
            lista->MyQFormatos->locate(QStringLiteral("NombreFormato"), QStringLiteral("Ventas")));
        lista->BtnBorrar->click();
        EXPECT_EQ(lista->MyQFormatos->recordCount(), 1);
        // Ends the list's loop so that the menu command returns to the test.
        lista->BtnSalir->click();
    });
    comando();
    EXPECT_TRUE(visto);
    ASSERT_GE(guion.pedidos().size(), 2u);
    // The question must name the format about to be deleted. The final query then confirms in the
    // database that Ventas is gone and the new Compras stays.
    EXPECT_EQ(guion.pedidos()[0].texto, QStringLiteral("Seguro de borrar formato \"Ventas\"?"));
    EXPECT_EQ(columna("SELECT NombreFormato FROM LibroIvaFormatos"), QStringList { "Compras" });
}

} // namespace
