/*
 * Shows the deposits of the entity in one form with two uses: maintaining them, or picking one or
 * several. The two functions at the end build the form, call Preparar to open the list and set the
 * selection mode, run it modally and hand the chosen ids back through their reference arguments.
 * Inside the form, m_textos pairs the plain text boxes with their fields, so MostrarFila and
 * LeerControles handle them in one loop and treat number, country, province and locality
 * separately. Country and province are matched by id, the locality only by its text.
 */
#include "articles/pantalla/frmdepositosabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/listaentidad.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editmayusculas.h"
#include "foundation/filaactual.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/muestrabusqueda.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDepositosABM::TFrmDepositosABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("Seleccione Depósito"),
        { QStringLiteral("Id_Deposito"),
            { { QStringLiteral("Codigo"), QStringLiteral("Código") },
                { QStringLiteral("Nombre"), QStringLiteral("Depósito") },
                { QStringLiteral("Calle"), QStringLiteral("Calle") },
                { QStringLiteral("Horario"), QStringLiteral("Horario") },
                { QStringLiteral("Telefono"), QStringLiteral("Teléfono") } } })
{
    setObjectName(QStringLiteral("FrmDepositosABM"));
    MyQDepositos = CrearListaEditableEntidad(this, "MyQDepositos", QStringLiteral("Depositos"));
    Lista = MyQDepositos;

    DBEdtCodigo = CrearEdit(Panel, "DBEdtCodigo", 10);
    DBEdtNombre = CrearEdit(Panel, "DBEdtNombre", 60);
    DBEdtCalle = CrearEdit(Panel, "DBEdtCalle", 60);
    DBEdtNumero = CrearEdit(Panel, "DBEdtNumero", 9);
    // Nine digits at most, so the number also fits a 32-bit integer.
    DBEdtNumero->setValidator(new QIntValidator(0, 999999999, DBEdtNumero));
    DBEdtCalleEntre1 = CrearEdit(Panel, "DBEdtCalleEntre1", 60);
    DBEdtCalleEntre2 = CrearEdit(Panel, "DBEdtCalleEntre2", 60);
    CboPais = CrearControl<QComboBox>(Panel, "CboPais");
    CboProvincia = CrearControl<QComboBox>(Panel, "CboProvincia");
    CboLocalidad = CrearControl<QComboBox>(Panel, "CboLocalidad");
    // Editable because the locality is stored as text and may be one the list does not offer.
    CboLocalidad->setEditable(true);
    DBEdtCodPostal = CrearEdit(Panel, "DBEdtCodPostal", 10);
    DBEdtHorario = CrearEdit(Panel, "DBEdtHorario", 20);
    DBEdtTelefono = CrearEdit(Panel, "DBEdtTelefono", 20);
    DBEdtEMail = CrearEdit(Panel, "DBEdtEMail", 40);
    DBEdtContacto = CrearEdit(Panel, "DBEdtContacto", 60);
    DisponerFilas(Panel,
        { { "Código :", DBEdtCodigo }, { "Nombre :", DBEdtNombre }, { "Calle :", DBEdtCalle },
            { "Nro.:", DBEdtNumero }, { "Entre :", DBEdtCalleEntre1 }, { "y :", DBEdtCalleEntre2 },
            { "País :", CboPais }, { "Provincia :", CboProvincia }, { "Localidad :", CboLocalidad },
            { "C.P. :", DBEdtCodPostal }, { "Horario :", DBEdtHorario },
            { "Teléfono :", DBEdtTelefono }, { "E-Mail :", DBEdtEMail },
            { "Contacto :", DBEdtContacto } },
        2);
    // Each pair drives both directions, showing and saving, so a new plain text box needs only one
    // more entry here. The number stays out because its field is written as an integer.
    m_textos = { { DBEdtCodigo, QStringLiteral("Codigo") },
        { DBEdtNombre, QStringLiteral("Nombre") }, { DBEdtCalle, QStringLiteral("Calle") },
        { DBEdtCalleEntre1, QStringLiteral("CalleEntre1") },
        { DBEdtCalleEntre2, QStringLiteral("CalleEntre2") },
        { DBEdtCodPostal, QStringLiteral("CodPostal") },
        { DBEdtHorario, QStringLiteral("Horario") }, { DBEdtTelefono, QStringLiteral("Telefono") },
        { DBEdtEMail, QStringLiteral("EMail") }, { DBEdtContacto, QStringLiteral("Contaco") } };
    MayusculasAlEditar(DBEdtCodigo);

    auto paises = LeerDtMod({ QStringLiteral("SELECT Codigo, Denominacion"),
        QStringLiteral("FROM kztables.afip_paises"), QStringLiteral("ORDER BY Denominacion") });
    for (paises->first(); !paises->eof(); paises->next())
        CboPais->addItem(paises->field(1).asString().trimmed(), paises->field(0).asInteger());
    auto provincias = LeerDtMod({ QStringLiteral("SELECT Id_Provincia, Provincia"),
        QStringLiteral("FROM kztables.Provincias"), QStringLiteral("ORDER BY Provincia") });
    for (provincias->first(); !provincias->eof(); provincias->next())
        CboProvincia->addItem(provincias->field(1).asString(), provincias->field(0).asInteger());
    // Uses activated, which Qt emits only for a choice made by the user. Setting the index from
    // MostrarFila does not trigger it, so that method fills the localities itself.
    connect(CboProvincia, &QComboBox::activated, this, [this] {
        const int id = CboProvincia->currentData().toInt();
        LlenarLocalidades(id);
        // Province 1 has no localities of its own.
        if (id == 1) {
            CboLocalidad->setEditText(QString());
            CboLocalidad->setEnabled(false);
        }
    });

    cxChkBxSelAll
        = CrearControl<QCheckBox>(this, "cxChkBxSelAll", QStringLiteral("Seleccionar todos"));
    cxChkBxSelAll->setVisible(false);
    // The cast relies on the base form having a QVBoxLayout as its main layout; another kind of
    // layout there would make it invalid. Index 1 places the box right after the first item.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, cxChkBxSelAll);
    ConectarSeleccionarTodo(cxChkBxSelAll, Grilla);
    // Gives each new row its owner entity and the starting country 200 and province 1. MostrarFila
    // falls back on the same two numbers when there is no row, so change them in both places.
    connect(MyQDepositos, &platform::Dataset::newRecord, this, [this] {
        MyQDepositos->fieldByName(QStringLiteral("Id_Entidad")).setAsInteger(GetIdEntidad());
        MyQDepositos->fieldByName(QStringLiteral("Id_Pais")).setAsInteger(200);
        MyQDepositos->fieldByName(QStringLiteral("CodigoProvincia")).setAsInteger(1);
        MyQDepositos->fieldByName(QStringLiteral("Provincia")).setAsString(GetNombreProvincia(1));
    });
    resize(760, 560);
}

// Replaces the list with the localities of one province and keeps the text in the box. The text
// has to be saved and restored because clear() empties it and adding the first item to an empty
// combo selects that item. Without this, the first locality alphabetically would replace what the
// user had.
void TFrmDepositosABM::LlenarLocalidades(int idProvincia)
{
    const QString actual = CboLocalidad->currentText();
    CboLocalidad->clear();
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Localidad FROM kztables.Localidades"),
            QStringLiteral("WHERE (Id_Provincia = :p)"), QStringLiteral("ORDER BY Localidad") },
        QStringLiteral("p"), idProvincia);
    for (q->first(); !q->eof(); q->next())
        CboLocalidad->addItem(q->field(0).asString());
    CboLocalidad->setEditText(actual);
}

// Opens the list first, because locate needs loaded rows. An id of 0 means no preference and
// leaves the cursor where opening put it. The selection mode is set at the end, together with the
// box that selects all rows, which is visible only when several can be picked.
void TFrmDepositosABM::Preparar(bool modoABM, qint64 idDeposito, bool multiSel)
{
    MultiSel = multiSel;
    Abrir(modoABM);
    PrepararFormArticulos(this);
    MostrarColumnas(Grilla, MyQDepositos, Columnas());
    if (idDeposito != 0)
        MyQDepositos->locate(QStringLiteral("Id_Deposito"), idDeposito);
    cxChkBxSelAll->setVisible(multiSel);
    Grilla->setSelectionMode(
        multiSel ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

// A new deposit starts at its code, while editing an existing one starts at the street.
QWidget *TFrmDepositosABM::CampoFoco() const
{
    return MyQDepositos->state() == platform::DatasetState::Insert ? DBEdtCodigo : DBEdtCalle;
}

void TFrmDepositosABM::MostrarFila()
{
    // Editando() covers a new row in an empty list, whose default values have to be shown although
    // the query may still count as empty.
    const bool hay = MyQDepositos->isActive() && (!MyQDepositos->isEmpty() || Editando());
    for (const auto &[edit, campo] : m_textos)
        edit->setText(hay ? MyQDepositos->fieldByName(campo).asString().trimmed() : QString());
    DBEdtNumero->setText(
        hay ? MyQDepositos->fieldByName(QStringLiteral("Numero")).asString() : QString());
    const int pais
        = hay ? int(MyQDepositos->fieldByName(QStringLiteral("Id_Pais")).asInteger()) : 200;
    // A country missing from the list leaves index -1, which LeerControles recognises and then
    // keeps the stored country.
    CboPais->setCurrentIndex(CboPais->findData(pais));
    const int provincia
        = hay ? int(MyQDepositos->fieldByName(QStringLiteral("CodigoProvincia")).asInteger()) : 1;
    CboProvincia->setCurrentIndex(CboProvincia->findData(provincia));
    LlenarLocalidades(provincia);
    // Must follow LlenarLocalidades, which puts back the text of the row shown before.
    CboLocalidad->setEditText(
        hay ? MyQDepositos->fieldByName(QStringLiteral("Localidad")).asString() : QString());
}

// Writes the controls into the current row. Texts are trimmed, the code goes to upper case, and
// the three street fields pass through PrimeraLetraMayuscula. It only sets fields and does not
// post the row.
void TFrmDepositosABM::LeerControles()
{
    static const QStringList mayuscula { QStringLiteral("Calle"), QStringLiteral("CalleEntre1"),
        QStringLiteral("CalleEntre2") };
    for (const auto &[edit, campo] : m_textos) {
        QString v = edit->text().trimmed();
        if (campo == QLatin1String("Codigo"))
            v = v.toUpper();
        else if (mayuscula.contains(campo))
            v = PrimeraLetraMayuscula(v);
        FijarTextoONulo(MyQDepositos, campo, v);
    }
    // An empty box converts to 0, so the number is stored as 0 rather than null.
    MyQDepositos->fieldByName(QStringLiteral("Numero"))
        .setAsInteger(DBEdtNumero->text().toLongLong());
    // A country the list does not hold (or an empty list) keeps the stored one.
    if (CboPais->currentIndex() >= 0) {
        MyQDepositos->fieldByName(QStringLiteral("Id_Pais"))
            .setAsInteger(CboPais->currentData().toInt());
        MyQDepositos->fieldByName(QStringLiteral("Pais"))
            .setAsString(CboPais->currentText().left(40));
    }
    const int provincia = CboProvincia->currentData().toInt();
    MyQDepositos->fieldByName(QStringLiteral("CodigoProvincia")).setAsInteger(provincia);
    // The name is cut to 20 characters: "Ciudad Autónoma de Buenos Aires" becomes "Ciudad Autónoma
    // de B". The combo is still found again, because MostrarFila looks for the id in
    // CodigoProvincia and not for this text.
    MyQDepositos->fieldByName(QStringLiteral("Provincia"))
        .setAsString(CboProvincia->currentText().left(20));
    FijarTextoONulo(MyQDepositos, "Localidad",
        PrimeraLetraMayuscula(CboLocalidad->currentText().trimmed()).left(20));
}

QString TFrmDepositosABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar Depostio : ")
        + MyQDepositos->fieldByName(QStringLiteral("Calle")).asString().trimmed();
}

// Editing, deleting and accepting need a current row, so these three buttons are disabled on an
// empty list.
void TFrmDepositosABM::FilaMovida()
{
    const bool hay = MyQDepositos->isActive() && !MyQDepositos->isEmpty();
    for (QPushButton *w : { BtnEdita, BtnElimina, BtnAceptar })
        w->setEnabled(hay);
}

QString TFrmDepositosABM::IdsSeleccionados() const
{
    // The leading :: is required: inside the class the plain name finds this method, which takes
    // no arguments, and hides the shared function.
    return ::IdsSeleccionados(Grilla, MyQDepositos, QStringLiteral("Id_Deposito"));
}

// A view has no selection model until it has a model, so that case counts as 0. selectedRows()
// counts only rows selected across all their columns, which means the grid must select whole rows.
int TFrmDepositosABM::CantidadSeleccionados() const
{
    return Grilla->selectionModel() ? int(Grilla->selectionModel()->selectedRows().size()) : 0;
}

namespace {

// Call it after Preparar, since it looks at the opened list. It returns true when there is nothing
// to pick, having already told the user.
bool sinDepositos(TFrmDepositosABM *f)
{
    if (!f->MyQDepositos->isEmpty())
        return false;
    MsjInformacion(QStringLiteral("No se encuentran depósitos disponibles."));
    return true;
}

} // namespace

TModalResult MostrarDepositos(const QString &titulo, bool modoABM, int &idDeposito)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmDepositosABM> f(PropietarioDialogo());
    f->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Seleccione Depósito") : titulo);
    f->Preparar(modoABM, idDeposito, false);
    // Only picking stops on an empty list; in maintenance the form opens anyway so that a first
    // deposit can be added.
    if (!modoABM && sinDepositos(f.get()))
        return QMessageBox::Cancel;
    const TModalResult r = f.Ejecutar();
    // The form is checked again because it may have been destroyed while the modal loop ran. With
    // no current row the id is 0 and the caller's value is kept.
    if (f.get() && f->IdActual() != 0)
        idDeposito = int(f->IdActual());
    return r;
}

TModalResult SeleccionarDepositos(const QString &titulo, int &idDeposito, QString &ids)
{
    // Both results are cleared before anything else, so every early return leaves them at 0 and
    // empty.
    idDeposito = 0;
    ids.clear();
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmDepositosABM> f(PropietarioDialogo());
    f->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Seleccione Depósito") : titulo);
    f->Preparar(false, 0, true);
    if (sinDepositos(f.get()))
        return QMessageBox::Cancel;
    const TModalResult r = f.Ejecutar();
    if (r != QMessageBox::Ok || !f.get())
        return r;
    // Several rows go out as a list of ids. With one row selected, or none, the current row is
    // used instead: accepting with nothing marked while the cursor is on deposit 7 gives
    // idDeposito 7 and empty ids.
    if (f->CantidadSeleccionados() > 1)
        ids = f->IdsSeleccionados();
    else
        idDeposito = int(f->IdActual());
    return r;
}
