/*
 * Shows the currencies as a list to maintain or as a picker that hands back one letter. The
 * constructor builds the query, the edits and the quotation button, and Abrir then opens the rows
 * and places the cursor. MostrarFila copies the current row into the edits and LeerControles
 * copies them back into the same query, which the base form knows as Lista. ValidarAlta,
 * PreguntaEliminar and PuedeEliminar hold the rules for adding and deleting. The value has no edit
 * here, since it comes from the quotation form that NuevaCotizacion opens.
 */
#include "treasury/pantalla/frmdivisasabm.h"

#include "foundation/consultaeditable.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaactual.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablaedits.h"
#include "platform/datagrid.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/divisas.h"
#include "treasury/pantalla/frmdivisascotizacion.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmDivisasABM::TFrmDivisasABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("Datos de Divisas"),
        { QStringLiteral("Id_Divisa"),
            { { QStringLiteral("Codigo"), QStringLiteral("Codigo") },
                { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
                { QStringLiteral("Abreviacion"), QStringLiteral("Simb") },
                { QStringLiteral("Valor"), QStringLiteral("Valor") } } })
{
    setObjectName(QStringLiteral("FrmDivisasABM"));
    MyQDivisas = CrearConsultaEditable(this, "MyQDivisas", QStringLiteral("Divisas"),
        { QStringLiteral("SELECT Id_Divisa, Codigo, Nombre, Abreviacion, Valor, "
                         "Fecha, Hora, Estado"),
            QStringLiteral("FROM Divisas"), QStringLiteral("ORDER BY Codigo") });
    AplicarFiltroSistema(0x60, {}, MyQDivisas);
    // The base form and this one must share the same query: CampoFoco and LeerControles ask Lista
    // for the Insert state but read and write the fields through MyQDivisas.
    Lista = MyQDivisas;
    CrearEdits(Panel,
        { { DBEditCodigo, "DBEditCodigo", 1 }, { DBEditNombre, "DBEditNombre", 10 },
            { DBEditAbreviacion, "DBEditAbreviacion", 3 } });
    DisponerFilas(Panel,
        { { "Código :", DBEditCodigo }, { "Nombre :", DBEditNombre },
            { "Simb :", DBEditAbreviacion } });
    BtnNuevaCotizacion
        = CrearBoton(PnlEditBtns, "BtnNuevaCotizacion", QStringLiteral("&Nueva Cotización"));
    // The row of buttons has to be a QHBoxLayout, because the result of the cast is used without a
    // test. Index 4 places the button after the first four items.
    qobject_cast<QHBoxLayout *>(PnlEditBtns->layout())->insertWidget(4, BtnNuevaCotizacion);
    connect(BtnNuevaCotizacion, &QPushButton::clicked, this, &TFrmDivisasABM::NuevaCotizacion);
    resize(460, 420);
}

void TFrmDivisasABM::Abrir(bool botones, QChar divisa)
{
    // The base opening goes first, as the lines below work on the fields and rows of the opened
    // list.
    TFrmListaABM::Abrir(botones);
    platform::Field &codigo = MyQDivisas->fieldByName(QStringLiteral("Codigo"));
    codigo.setAlignment(Qt::AlignCenter);
    MyQDivisas->fieldByName(QStringLiteral("Valor")).setDisplayFormat(GetMascaraCotizacion());
    // Makes the grid take up the alignment and the display format just set on the fields.
    Grilla->datasetModel()->refreshColumns();
    // A null letter skips the search. A letter that the list lacks, for instance one the filter
    // leaves out, also ends on the first row.
    if (divisa.isNull() || !MyQDivisas->locate(QStringLiteral("Codigo"), QString(divisa)))
        MyQDivisas->first();
}

// Only the first character of the trimmed code counts, and a blank code gives a null QChar, which
// callers test before using the letter.
QChar TFrmDivisasABM::DivisaActual() const
{
    const QString c = TextoFilaActual(MyQDivisas, "Codigo").trimmed();
    return c.isEmpty() ? QChar() : c.at(0);
}

QWidget *TFrmDivisasABM::CampoFoco() const
{
    // The letter is the key every other table refers to: it is typed once, on a new row.
    const bool alta = Lista->state() == platform::DatasetState::Insert;
    // Choosing the focus also locks or opens the letter: writable on a new row, read-only on an
    // existing one.
    DBEditCodigo->setReadOnly(!alta);
    return alta ? DBEditCodigo : DBEditNombre;
}

void TFrmDivisasABM::MostrarFila()
{
    // With a closed or empty query the edits are cleared, so nothing of the row shown before stays
    // in them.
    const bool hay = MyQDivisas->isActive() && !MyQDivisas->isEmpty();
    DBEditCodigo->setText(hay ? TextoCampo(*MyQDivisas, "Codigo").trimmed() : QString());
    DBEditNombre->setText(hay ? TextoCampo(*MyQDivisas, "Nombre") : QString());
    DBEditAbreviacion->setText(hay ? TextoCampo(*MyQDivisas, "Abreviacion") : QString());
}

void TFrmDivisasABM::LeerControles()
{
    // Blank text is stored as NULL and other text without its outer spaces, so "  Peso " becomes
    // "Peso".
    const auto asignar = [this](const char *campo, const QString &v) {
        platform::Field &f = Campo(*MyQDivisas, campo);
        if (v.trimmed().isEmpty())
            f.setNull();
        else
            f.setAsString(v.trimmed());
    };
    // The letter is written only on a new row. It is upper-cased as in ValidarAlta, so a typed "u"
    // is checked and stored as "U".
    if (Lista->state() == platform::DatasetState::Insert)
        asignar("Codigo", DBEditCodigo->text().toUpper());
    asignar("Nombre", DBEditNombre->text());
    asignar("Abreviacion", DBEditAbreviacion->text());
}

bool TFrmDivisasABM::ValidarAlta()
{
    const QString codigo = DBEditCodigo->text().trimmed().toUpper();
    if (codigo.isEmpty()) {
        MsjInformacion(QStringLiteral("Ingrese la letra de la divisa."));
        return false;
    }
    // A deleted currency keeps its letter: old vouchers still convert through it.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM Divisas"),
        QStringLiteral("WHERE (Codigo = :cod)") });
    q->paramByName(QStringLiteral("cod")).setAsString(codigo);
    q->open();
    // COUNT gives one row even when nothing matches, so there is a result to read: 0 means that
    // the letter is free.
    if (EnteroCampo(*q, "Result") == 0)
        return true;
    MsjInformacion(QStringLiteral("La divisa \"%1\" ya existe.").arg(codigo));
    return false;
}

QString TFrmDivisasABM::PreguntaEliminar()
{
    // A system currency gets its message here and an empty text goes back in place of a question.
    if (EsDivisaSistema(DivisaActual())) {
        MsjInformacion(QStringLiteral("No Se puede Eliminar las Divisas de Sistema"));
        return {};
    }
    return QStringLiteral("Desea Eliminar Divisa : ") + TextoCampo(*MyQDivisas, "Nombre");
}

bool TFrmDivisasABM::PuedeEliminar()
{
    // A currency with movements is kept, since its letter is what they refer to.
    if (!DivisaConMovimientos(DivisaActual()))
        return true;
    MsjInformacion(QStringLiteral("No se Puede Borrar la Divisa porque posee Movimientos"));
    return false;
}

void TFrmDivisasABM::NuevaCotizacion()
{
    // Does nothing during an edit, because the refresh below rereads the rows being edited.
    if (Editando())
        return;
    // The letter is noted before the refresh, which may move the cursor, and is searched for again
    // afterwards. The list is reread whatever the quotation form returned.
    const QChar actual = DivisaActual();
    IngresarCotizacionDivisa();
    MyQDivisas->refresh();
    if (!actual.isNull())
        MyQDivisas->locate(QStringLiteral("Codigo"), QString(actual));
}

TModalResult MostrarDivisas(bool botones, QChar &divisa)
{
    TDialogoTemporal<TFrmDivisasABM> dlg(PropietarioDialogo());
    dlg->Abrir(botones, divisa);
    const TModalResult r = dlg.Ejecutar();
    // The form may be gone once the modal run ends, so it is tested before its current row is
    // read; `divisa` then keeps the value it came with.
    if (dlg.get()) {
        const QChar actual = dlg->DivisaActual();
        if (!actual.isNull())
            divisa = actual;
    }
    return r;
}
