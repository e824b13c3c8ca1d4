/*
 * Exercises the ABM and DS routines against a real database through a small form wired as a code
 * master. The form keeps two queries: index walks the codes and tabla holds the one record being
 * edited. Scrolling the index closes and reopens tabla, and opening or cancelling tabla refills
 * the controls; edits travel the other way, from a control into the fields of tabla. The tests
 * drive the form with keys and clicks, queue an answer in MsjGuion before the action that asks,
 * and then compare the form, the messages and the stored rows.
 */
#include "foundation/abm.h"
#include "foundation/mensajes.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/platform/test_db_fixture.h"
#include "tests/support/companydb.h"
#include "tests/support/msjguion.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using platform::DatasetState;
using platform::Query;

namespace {

// A maintenance form as the company and article masters build theirs: the index of codes, the
// edited record of the current code, a code edit, two controls bound by field name and the
// save and delete buttons.
class FormMaestro : public QDialog
{
public:
    // The steps go in order: the controls, the SQL, the signals, then the opening of the index and
    // the first record, and ABMInicializar last, once everything that its parameters point to
    // exists. The table and the entity field are arguments so that the same form can run over
    // Zonas.
    FormMaestro(platform::Connection *conn, const QString &tablaSql = QStringLiteral("Maestro"),
        const QString &campoEntidad = QStringLiteral("IdEmpresaGral"))
        : index(conn)
        , tabla(conn)
    {
        codigo = new QLineEdit(this);
        descripcion = new QLineEdit(this);
        precio = new QDoubleSpinBox(this);
        // A QDoubleSpinBox stops at 99.99 by default, so without this range a larger price from
        // the table would be shown clamped.
        precio->setRange(0, 1e9);
        precio->setProperty(ABMPropiedadCampo, "Precio");
        activo = new QCheckBox(this);
        activo->setProperty(ABMPropiedadCampo, "Activo");
        alta = new QDateEdit(this);
        alta->setProperty(ABMPropiedadCampo, "Alta");
        grabar = new QPushButton(QStringLiteral("Grabar"), this);
        borrar = new QPushButton(QStringLiteral("Borrar"), this);
        // Push buttons in a QDialog are auto-default, so Enter pressed in an edit could click
        // Grabar or Borrar while a test types.
        grabar->setAutoDefault(false);
        borrar->setAutoDefault(false);
        // Each control sits 30 pixels below the one before: codigo at 30, borrar, the seventh, at
        // 210 and ending at 235, inside the height of 260.
        int y = 0;
        for (QWidget *w : std::initializer_list<QWidget *> {
                 codigo, descripcion, precio, activo, alta, grabar, borrar })
            w->setGeometry(10, (y += 30), 200, 25);
        resize(240, 260);

        // State 22 is the one the Borrar button stores, so a logically deleted row drops out of
        // the index while it stays in the table.
        index.setSqlText(QStringLiteral("SELECT Codigo FROM %1 WHERE Estado <> 22 ORDER BY Codigo")
                             .arg(tablaSql));
        tabla.setSqlText(QStringLiteral("SELECT * FROM %1 WHERE Codigo = :Codigo").arg(tablaSql));
        // The edited record follows the index (an index in insert mode has no record).
        connect(&index, &platform::Dataset::afterScroll, this, &FormMaestro::cargar);
        connect(&index, &platform::Dataset::afterInsert, this, &FormMaestro::cargar);
        // A cancel puts the old values back without reopening the query, so it needs its own
        // refill of the controls.
        connect(&tabla, &platform::Dataset::afterOpen, this, &FormMaestro::mostrar);
        connect(&tabla, &platform::Dataset::afterCancel, this, &FormMaestro::mostrar);
        // textEdited comes only from user edits and not from setText, so mostrar can fill this
        // control without putting the record in edit mode. The dataset must be in edit or insert
        // mode before the field takes a value.
        connect(descripcion, &QLineEdit::textEdited, this, [this](const QString &t) {
            DSEditar(&tabla);
            tabla.fieldByName("Descripcion").setValue(t);
        });
        // valueChanged also fires when the program calls setValue, so without the m_cargando check
        // just showing a record would mark it as modified.
        connect(precio, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!m_cargando)
                ABMValidateEditChange(abm, precio);
        });
        // clicked is not emitted by setChecked, so this handler needs no guard while mostrar runs.
        connect(activo, &QCheckBox::clicked, this, [this] { ABMCheckBoxClick(abm, activo); });
        connect(grabar, &QPushButton::clicked, this, [this] { grabado = ABMGrabar(abm); });
        // The false asks for a logical delete, which stores 22 as the state instead of removing
        // the row.
        connect(borrar, &QPushButton::clicked, this, [this] { ABMBorrar(abm, borrar, false, 22); });

        index.open();
        cargar();
        TABMParametros p;
        p.form = this;
        p.tablaIndex = &index;
        p.tabla = &tabla;
        p.campoIdEmpresaGral = campoEntidad;
        // The rows made by SetUp carry entity 1, so a stored 3 can be told apart as coming from
        // this parameter.
        p.idEmpresaGral = 3;
        p.editCodigo = codigo;
        p.campoCodigo = "Codigo";
        p.longDelCodigo = 5;
        // Pads on the left up to the code length: "11" becomes "00011". A code of five or more
        // characters comes back unchanged, as rightJustified does not truncate by default.
        p.normalizarCodigo = [](const TABM &a, const QString &c) {
            return c.rightJustified(a.ABMLongDelCodigo, u'0');
        };
        p.botonBorrar = borrar;
        p.botonGrabar = grabar;
        p.campoIdEstado = "Estado";
        ABMInicializar(abm, p);
    }

    // Reopens tabla on the current code of the index. The pending record is settled first, because
    // closing the query before that would leave nothing to ask about or post.
    void cargar()
    {
        tabla.checkBrowseMode(); // leaving a changed record posts it (and asks)
        tabla.close();
        // With the index inserting or empty there is no code to read, so the query is opened with
        // a null string instead. This local hides the date edit of the same name.
        const bool alta = index.state() == DatasetState::Insert || index.isEmpty();
        tabla.paramByName("Codigo").setValue(
            alta ? QString() : index.fieldByName("Codigo").asString());
        tabla.open();
    }

    // Copies the record to the controls, or clears them when there is none. The code edit and the
    // date edit are not filled here.
    void mostrar()
    {
        m_cargando = true;
        const bool hay = tabla.isActive() && !tabla.isEmpty();
        descripcion->setText(hay ? tabla.fieldByName("Descripcion").asString() : QString());
        // findField may give null, which is checked below, so the form also works over a table
        // that lacks these two columns; fieldByName is kept for the columns the form requires.
        const platform::Field *p = tabla.findField("Precio");
        const platform::Field *a = tabla.findField("Activo");
        precio->setValue(hay && p ? p->asFloat() : 0);
        activo->setChecked(hay && a && a->asBoolean());
        m_cargando = false;
    }

    QString codigoActual() const
    {
        return tabla.isActive() && !tabla.isEmpty() ? tabla.fieldByName("Codigo").asString()
                                                    : QString();
    }

    Query index;
    Query tabla;
    TABM abm;
    // The widgets are children of the dialog, which deletes them; these pointers own nothing.
    QLineEdit *codigo;
    QLineEdit *descripcion;
    QDoubleSpinBox *precio;
    QCheckBox *activo;
    QDateEdit *alta;
    QPushButton *grabar;
    QPushButton *borrar;
    // Result of the last click on Grabar; a direct call to ABMGrabar does not touch it.
    bool grabado = false;

protected:
    // ABMFormKeyDown sees the key first and QDialog gets only what it did not handle. The order
    // matters for Escape, which QDialog answers by rejecting the dialog.
    void keyPressEvent(QKeyEvent *ev) override
    {
        if (!ABMFormKeyDown(abm, ev))
            QDialog::keyPressEvent(ev);
    }

private:
    // True only while mostrar fills the controls, so that the price handler ignores those changes.
    bool m_cargando = false;
};

// Gives each test a fresh table with three codes and a visible, active form over it.
class ABM : public testsupport::ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // checked here before the connection is used.
        if (HasFatalFailure())
            return;
        // The unique code is what makes the server refuse a repeated one. The entity defaults to
        // 0, so the 3 expected after a save must have been written by the routines.
        exec("CREATE TABLE Maestro (Id INT AUTO_INCREMENT PRIMARY KEY, "
             "IdEmpresaGral SMALLINT UNSIGNED NOT NULL DEFAULT 0, Codigo VARCHAR(10) NULL UNIQUE, "
             "Descripcion VARCHAR(40), Precio DECIMAL(12,2) NOT NULL DEFAULT 0, Alta DATE, "
             "Activo TINYINT(1) NOT NULL DEFAULT 0, "
             "Estado TINYINT UNSIGNED NOT NULL DEFAULT 20) "
             "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
        exec("INSERT INTO Maestro (IdEmpresaGral, Codigo, Descripcion, Precio) VALUES "
             "(1, '00010', 'Arandela', 1.50), (1, '00011', 'Bulón', 2.75), "
             "(1, '00012', 'Clavo', 0.30)");
        form = std::make_unique<FormMaestro>(conn.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        // Focus changes reach the edits only in an active window, and the code lookup depends on
        // them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        // The form goes first because its queries work on the connection that the base class tears
        // down.
        form.reset();
        ConnectionTest::TearDown();
    }

    // Counts rows in any state, logically deleted ones included, unlike the record count of the
    // index.
    int filas() { return scalar("SELECT COUNT(*) FROM Maestro").toInt(); }
    // Reads the stored value, not the one held by the form; a code with no row gives an invalid
    // QVariant.
    QVariant valor(const QString &campo, const QString &codigo)
    {
        return scalar(
            QStringLiteral("SELECT %1 FROM Maestro WHERE Codigo = '%2'").arg(campo, codigo));
    }
    // Moving the index makes the form load that record through afterScroll. The assertion leaves
    // only this helper, so a failed move marks the test as failed but the test goes on.
    void irA(const QString &codigo) { ASSERT_TRUE(DSLocalizarCodigo(&form->index, codigo)); }
    // Sends real key events so that textEdited fires. The first key replaces the selected text; an
    // empty text would only select and leave the old content. Taking the focus also makes the edit
    // that had it run its leaving logic.
    void teclear(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        for (const QChar ch : texto) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(e, char(ch.unicode()));
            else // the test library cannot map accented letters to keys
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    std::unique_ptr<FormMaestro> form;
};

} // namespace

TEST_F(ABM, RutinasDeDatasetSobreNuloYLocalizacion)
{
    // A missing dataset is left alone.
    EXPECT_FALSE(DSModificado(nullptr));
    EXPECT_EQ(DSCantidadRegistros(nullptr), 0);
    EXPECT_FALSE(DSLocalizarCodigo(nullptr, "00010"));
    // The braced list compiles only while all these routines share one signature.
    for (auto op : { DSCerrar, DSGrabar, DSCancelar, DSRefrescar, DSInsertar, DSEditar, DSBorrar,
             DSPrimero, DSAnterior, DSSiguiente, DSUltimo })
        op(nullptr);

    EXPECT_EQ(DSCantidadRegistros(&form->index), 3);
    EXPECT_TRUE(DSLocalizarCodigo(&form->index, "00012"));
    EXPECT_EQ(form->codigoActual(), "00012");
    EXPECT_EQ(form->codigo->text(), "00012");
    EXPECT_FALSE(DSLocalizarCodigo(&form->index, "0001")); // exact, not partial
    form->index.setIndexFieldNames("Codigo DESC"); // the local order names the index field
    EXPECT_TRUE(DSLocalizarCodigo(&form->index, "00010"));
    EXPECT_EQ(form->codigoActual(), "00010");
}

// ABMGrabar returns false both when there is nothing to save and when it refuses, so the messages
// recorded by the script tell the two cases apart.
TEST_F(ABM, AltaSeGuardaSoloConCodigoYSoloSiHayCambios)
{
    MsjGuion guion;
    // Save on an unchanged record: nothing is posted or asked.
    EXPECT_FALSE(ABMGrabar(form->abm));
    EXPECT_EQ(form->tabla.state(), DatasetState::Browse);
    EXPECT_TRUE(guion.pedidos().empty());

    ABMAlta(form->abm);
    EXPECT_EQ(form->tabla.state(), DatasetState::Insert);
    EXPECT_EQ(form->tabla.fieldByName("Alta").asDate(), QDate::currentDate());
    EXPECT_EQ(form->tabla.fieldByName("Precio").displayFormat(), "0.00");
    EXPECT_EQ(form->tabla.fieldByName("Precio").alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(form->tabla.fieldByName("Alta").displayFormat(), "dd/mm/yyyy");
    EXPECT_EQ(form->codigo->text(), "");

    // Without a code the save refuses, says why and keeps what was typed.
    teclear(form->descripcion, QStringLiteral("Tornillo"));
    QTest::mouseClick(form->grabar, Qt::LeftButton);
    EXPECT_FALSE(form->grabado);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Informacion);
    EXPECT_EQ(guion.ultimo().texto,
        QString::fromUtf8("Ingrese el Código: un registro sin Código no se guarda."));
    EXPECT_EQ(filas(), 3);
    EXPECT_EQ(form->tabla.state(), DatasetState::Insert);
    EXPECT_EQ(form->tabla.fieldByName("Descripcion").asString(), "Tornillo");
    EXPECT_TRUE(form->grabar->isEnabled());

    // With its code it is stored without a question, with the entity and the active state.
    guion.limpiar();
    // On a new record the typed code goes into the field and stays there; on an existing record,
    // leaving the edit looks the code up instead.
    teclear(form->codigo, QStringLiteral("00020"));
    EXPECT_EQ(form->tabla.fieldByName("Codigo").asString(), "00020");
    QTest::mouseClick(form->grabar, Qt::LeftButton);
    EXPECT_TRUE(form->grabado);
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(filas(), 4);
    EXPECT_EQ(valor("Descripcion", "00020").toString(), "Tornillo");
    EXPECT_EQ(valor("IdEmpresaGral", "00020").toInt(), 3);
    EXPECT_EQ(valor("Estado", "00020").toInt(), 20);
    EXPECT_EQ(valor("Alta", "00020").toDate(), QDate::currentDate());
    // The index has to end on the new code too, since the form shows whatever record the index
    // points to.
    EXPECT_EQ(form->index.fieldByName("Codigo").asString(), "00020");
    EXPECT_EQ(form->codigoActual(), "00020");
    EXPECT_FALSE(form->grabar->isEnabled());
    EXPECT_TRUE(form->borrar->isEnabled());

    // A post that the dataset starts by itself on a record without code stores nothing.
    ABMAlta(form->abm);
    teclear(form->descripcion, QStringLiteral("Sin código"));
    DSGrabar(&form->tabla);
    EXPECT_EQ(form->tabla.state(), DatasetState::Browse);
    EXPECT_EQ(filas(), 4);
    EXPECT_TRUE(guion.pedidos().empty());
}

// Escape on an untouched record closes the form without asking; on a changed one the answer
// decides both whether the form closes and what is stored.
TEST_F(ABM, EscPreguntaSoloSiHayCambios)
{
    {
        MsjGuion guion;
        QTest::keyClick(form.get(), Qt::Key_Escape);
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_FALSE(form->tabla.isActive());
    }
    struct Caso
    {
        QMessageBox::StandardButton respuesta;
        bool abierto;
        QString guardado;
    };
    // Yes goes last because it changes the row: the cases before it expect the stored text to be
    // still "Arandela".
    const QList<Caso> casos = {
        { QMessageBox::Cancel, true, "Arandela" },
        { QMessageBox::No, false, "Arandela" },
        { QMessageBox::Yes, false, "Arandela roja" },
    };
    for (const Caso &c : casos) {
        // The new form is built before the assignment destroys the previous one. After the Cancel
        // case the old form still holds an unsaved change, which must not reach the table, as the
        // next case checks.
        form = std::make_unique<FormMaestro>(conn.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        irA("00010");
        teclear(form->descripcion, QStringLiteral("Arandela roja"));
        MsjGuion guion;
        // The answer is queued beforehand because the question is asked and answered inside the
        // keyClick below.
        guion.responder(c.respuesta);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().texto, "Desea guardar las modificaciones realizadas?");
        EXPECT_EQ(guion.ultimo().botones, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(form->isVisible(), c.abierto);
        EXPECT_EQ(valor("Descripcion", "00010").toString(), c.guardado);
        if (c.abierto) { // Cancel keeps the form with the changes
            EXPECT_TRUE(DSModificado(&form->tabla));
            EXPECT_EQ(form->tabla.fieldByName("Descripcion").asString(), "Arandela roja");
        }
    }
}

// Each block has its own script, so its count of questions starts at zero. The position carries
// over: Yes saves and moves from 00010 to 00011, No drops the change and moves on to 00012.
TEST_F(ABM, DejarUnRegistroModificadoPreguntaYLasTeclasRecorrenElIndice)
{
    irA("00010");
    {
        MsjGuion guion;
        guion.responderSi();
        teclear(form->descripcion, QStringLiteral("Arandela plana"));
        QTest::keyClick(form.get(), Qt::Key_PageDown);
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().texto, "Desea guardar las modificaciones realizadas?");
        EXPECT_EQ(valor("Descripcion", "00010").toString(), "Arandela plana");
        EXPECT_EQ(form->codigoActual(), "00011");
    }
    {
        MsjGuion guion;
        guion.responderNo();
        teclear(form->descripcion, QStringLiteral("Bulón largo"));
        QTest::keyClick(form.get(), Qt::Key_PageDown);
        EXPECT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(valor("Descripcion", "00011").toString(), QString::fromUtf8("Bulón"));
        EXPECT_EQ(form->codigoActual(), "00012");
    }
    MsjGuion guion;
    struct Caso
    {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        const char *esperado;
    };
    // Each case starts where the one before ended, the first on 00012, so the order of the list
    // matters.
    const QList<Caso> casos = {
        { Qt::Key_PageDown, Qt::NoModifier, "00012" }, // already on the last code
        { Qt::Key_PageUp, Qt::ControlModifier, "00010" },
        { Qt::Key_PageUp, Qt::NoModifier, "00010" }, // the first code stays
        { Qt::Key_PageDown, Qt::NoModifier, "00011" },
        { Qt::Key_PageDown, Qt::ControlModifier, "00012" },
        { Qt::Key_PageUp, Qt::NoModifier, "00011" },
    };
    for (const Caso &c : casos) {
        QTest::keyClick(form.get(), c.tecla, c.mod);
        EXPECT_EQ(form->codigoActual(), c.esperado) << int(c.tecla) << " " << int(c.mod);
        EXPECT_EQ(form->codigo->text(), c.esperado);
    }
    EXPECT_TRUE(guion.pedidos().empty());
}

// The first answer, No, must leave the state at 20; the same click answered with Yes stores 22.
TEST_F(ABM, BorrarLogicoGuardaEstado22YBorrarFisicoQuitaLaFila)
{
    irA("00012");
    {
        MsjGuion guion;
        guion.responderNo();
        QTest::mouseClick(form->borrar, Qt::LeftButton);
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Confirmacion);
        EXPECT_EQ(guion.ultimo().texto, QString::fromUtf8("¿Borra Código : 00012?"));
        EXPECT_EQ(valor("Estado", "00012").toInt(), 20);
    }
    {
        MsjGuion guion;
        guion.responderSi();
        QTest::mouseClick(form->borrar, Qt::LeftButton);
        EXPECT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(valor("Estado", "00012").toInt(), 22);
        EXPECT_EQ(filas(), 3); // the row stays
        EXPECT_EQ(DSCantidadRegistros(&form->index), 2);
        EXPECT_FALSE(DSLocalizarCodigo(&form->index, "00012"));
    }
    irA("00010");
    MsjGuion guion;
    guion.responderSi();
    // Physical delete, called without a button. The table goes from three rows to two, and the
    // index from two to one, because 00012 had already left it.
    ABMBorrar(form->abm, nullptr, true, 0);
    EXPECT_EQ(guion.ultimo().texto, QString::fromUtf8("¿Borra Código : 00010?"));
    EXPECT_EQ(filas(), 2);
    EXPECT_FALSE(valor("Id", "00010").isValid());
    EXPECT_EQ(DSCantidadRegistros(&form->index), 1);
}

TEST_F(ABM, CodigoTecleadoSeNormalizaYSeBusca)
{
    irA("00010");
    MsjGuion guion;
    struct Caso
    {
        QString tecleado;
        QString mostrado; // the record the form shows afterwards
        QString mensaje; // empty: none
    };
    // The cases run in sequence: "11" is padded to 00011, "00012" is already full length, and
    // "999" becomes 00999, which is not found, so the form stays on 00012 from the case before.
    const QList<Caso> casos = {
        { "11", "00011", {} },
        { "00012", "00012", {} },
        { "999", "00012", QString::fromUtf8("El Código \"00999\" no existe.") },
        { "10", "00010", {} },
    };
    for (const Caso &c : casos) {
        guion.limpiar();
        teclear(form->codigo, c.tecleado);
        // Typing the code marks the record as modified for a moment. Leaving the edit must undo
        // that, or the lookup would rename the record or ask to save it.
        EXPECT_TRUE(DSModificado(&form->tabla));
        form->descripcion->setFocus(); // leaving the code edit
        EXPECT_EQ(form->codigoActual(), c.mostrado) << c.tecleado.toStdString();
        EXPECT_EQ(form->codigo->text(), c.mostrado);
        EXPECT_FALSE(DSModificado(&form->tabla));
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(guion.pedidos().empty());
        } else {
            ASSERT_EQ(guion.pedidos().size(), 1u);
            EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Informacion);
            EXPECT_EQ(guion.ultimo().texto, c.mensaje);
        }
    }
    // Nothing was written by looking codes up.
    EXPECT_EQ(valor("Descripcion", "00011").toString(), QString::fromUtf8("Bulón"));
    // Entering the code edit selects its text.
    form->codigo->setFocus();
    EXPECT_EQ(form->codigo->selectedText(), "00010");
}

TEST_F(ABM, ControlesPorNombreDeCampoEscribenYHabilitanGrabar)
{
    irA("00011");
    EXPECT_FALSE(form->grabar->isEnabled());
    // Setting the value from code works like typing here, because valueChanged fires and
    // m_cargando is false.
    form->precio->setValue(12.5);
    EXPECT_DOUBLE_EQ(form->tabla.fieldByName("Precio").asFloat(), 12.5);
    EXPECT_TRUE(form->grabar->isEnabled());
    // click() emits clicked, which the handler listens to; setChecked would change the box without
    // writing the field.
    form->activo->click();
    EXPECT_TRUE(form->tabla.fieldByName("Activo").asBoolean());
    MsjGuion guion;
    QTest::mouseClick(form->grabar, Qt::LeftButton);
    EXPECT_TRUE(form->grabado);
    EXPECT_DOUBLE_EQ(valor("Precio", "00011").toDouble(), 12.5);
    EXPECT_EQ(valor("Activo", "00011").toInt(), 1);
    EXPECT_FALSE(form->grabar->isEnabled());

    // Controls without a field name, or of other kinds, change nothing.
    QLineEdit otro;
    otro.setProperty(ABMPropiedadCampo, "Precio");
    ABMValidateEditChange(form->abm, &otro);
    QCheckBox sinCampo;
    ABMCheckBoxClick(form->abm, &sinCampo);
    EXPECT_FALSE(DSModificado(&form->tabla));

    // The form's dates start on today; bound date pickers show "Sin fecha" for no date.
    form->alta->setDate(QDate(2001, 1, 1));
    ABMLimpiarFechas(form.get());
    EXPECT_EQ(form->alta->date(), QDate::currentDate());
    // Qt shows this text only when the edit is at its minimum date, so with today set the date
    // itself is shown.
    EXPECT_EQ(form->alta->specialValueText(), "Sin fecha");
}

// The server's refusal comes out of ABMGrabar as an exception, and the record must stay in insert
// mode with its text so that the user can correct the code. Moving from the code edit to the
// description must not jump to the existing 00010 either.
TEST_F(ABM, UnCodigoRepetidoDejaElRegistroEnEdicion)
{
    ABMAlta(form->abm);
    teclear(form->codigo, QStringLiteral("00010"));
    teclear(form->descripcion, QStringLiteral("Duplicado"));
    try {
        ABMGrabar(form->abm);
        ADD_FAILURE() << "se esperaba un error de clave repetida";
    } catch (const platform::DatabaseError &e) {
        // 1062 is the MySQL error for a duplicate key.
        EXPECT_EQ(e.nativeCode(), 1062);
    }
    EXPECT_EQ(form->tabla.state(), DatasetState::Insert);
    EXPECT_TRUE(DSModificado(&form->tabla));
    EXPECT_TRUE(form->grabar->isEnabled());
    EXPECT_EQ(filas(), 3);

    // Corrected, the same record goes through, and the next post of the dataset asks again.
    MsjGuion guion;
    teclear(form->codigo, QStringLiteral("00030"));
    EXPECT_TRUE(ABMGrabar(form->abm));
    EXPECT_EQ(valor("Descripcion", "00030").toString(), "Duplicado");
    guion.responderNo();
    teclear(form->descripcion, QStringLiteral("Otro"));
    // ABMGrabar stores without asking, while a direct post of a changed record asks. The No
    // discards "Otro", so the stored text stays as it was.
    DSGrabar(&form->tabla);
    EXPECT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(valor("Descripcion", "00030").toString(), "Duplicado");
}

namespace {

// The same form over a table of the company schema.
class ABMEsquemaEmpresa : public testsupport::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        const testsupport::ServerParams sp = testsupport::serverParams();
        // The form needs a platform::Connection, so one is opened on the database that the base
        // fixture prepared, with the same server parameters.
        conn = std::make_unique<platform::Connection>();
        conn->setServer(sp.host);
        conn->setPort(sp.port);
        conn->setUsername(sp.user);
        conn->setPassword(sp.password);
        conn->setDatabase(databaseName());
        ASSERT_TRUE(conn->open()) << conn->lastErrorText().toStdString();
    }
    void TearDown() override
    {
        // Released before the base class tears down the database it is connected to.
        conn.reset();
        CompanyDatabaseTest::TearDown();
    }
    // Reads through the fixture's own db() and not through the form's connection, so it sees what
    // reached the server. A failed query or no row gives an invalid QVariant, which toInt turns
    // into 0.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    std::unique_ptr<platform::Connection> conn;
};

} // namespace

TEST_F(ABMEsquemaEmpresa, AltaYBorradoLogicoDeUnaZona)
{
    // A local form is destroyed when the test body ends, before TearDown releases the connection
    // its queries use.
    FormMaestro form(conn.get(), QStringLiteral("Zonas"), QStringLiteral("Id_Entidad"));
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto teclear = [](QLineEdit *e, const QString &texto) {
        e->setFocus();
        e->selectAll();
        for (const QChar ch : texto) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(e, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    };
    MsjGuion guion;
    // The schema may already bring rows in this table, so the later counts are compared with this
    // one and not with fixed numbers.
    const int antes = scalar("SELECT COUNT(*) FROM Zonas").toInt();

    ABMAlta(form.abm);
    teclear(form.descripcion, QString::fromUtf8("Córdoba Norte"));
    EXPECT_FALSE(ABMGrabar(form.abm)); // no code: refused with a message
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Zonas").toInt(), antes);
    teclear(form.codigo, QStringLiteral("00007"));
    EXPECT_TRUE(ABMGrabar(form.abm));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Zonas").toInt(), antes + 1);
    EXPECT_EQ(scalar("SELECT Descripcion FROM Zonas WHERE Codigo = '00007'").toString(),
        QString::fromUtf8("Córdoba Norte"));
    EXPECT_EQ(scalar("SELECT Id_Entidad FROM Zonas WHERE Codigo = '00007'").toInt(), 3);
    EXPECT_EQ(scalar("SELECT Estado FROM Zonas WHERE Codigo = '00007'").toInt(), 20);

    guion.responderSi();
    // Called directly with the same arguments as the button's handler; the row count below stays
    // at antes + 1 because only the state changes.
    ABMBorrar(form.abm, form.borrar, false, 22);
    EXPECT_EQ(guion.ultimo().texto, QString::fromUtf8("¿Borra Código : 00007?"));
    EXPECT_EQ(scalar("SELECT Estado FROM Zonas WHERE Codigo = '00007'").toInt(), 22);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Zonas").toInt(), antes + 1);
    EXPECT_EQ(guion.pedidos().size(), 2u); // the missing code, then the delete question
}
