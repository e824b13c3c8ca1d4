/*
 * Lets the user browse, edit and pick a delivery place of one company, or choose pick-up at the
 * branch instead. MostrarLugaresEntrega creates the dialog and calls Abrir, which fills the combos
 * and opens the query for the company kept in E. From then on MostrarFila carries a row from the
 * database to the controls, and GuardarFila carries the controls back into a record to be stored.
 * The choice travels through Lugar, which Validar or RetiraEnSucursal sets before the dialog
 * closes and MostrarLugaresEntrega then copies to the caller. E has to be set first, since its id
 * both binds the query and goes into the saved rows.
 */
#include "companies/frmempresaslugaresentregaabm.h"
#include "companies/servicioslugaresentrega.h"

#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "foundation/tablaedits.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmEmpresasLugaresEntregaABM::TFrmEmpresasLugaresEntregaABM(QWidget *owner)
    : TFrmListaRegistrosABM(owner, QStringLiteral("ABM Lugares de entrega"),
        QStringLiteral("Id_EmpLugEntrega"),
        { QStringLiteral("Seguro de eliminar lugar de entrega : "), QStringLiteral("Descripcion"),
            {}, EliminarLugarEntrega })
{
    setObjectName(QStringLiteral("FrmEmpresasLugaresEntregaABM"));
    MyQLugares = CrearConsultaLectura(this, "MyQLugares");
    Lista = MyQLugares;

    PnlDatos = CrearControl<QWidget>(this, "PnlDatos");
    DBEditCodigo = CrearEdit(PnlDatos, "DBEditCodigo", 10);
    DBEditDescripcion = CrearEdit(PnlDatos, "DBEditDescripcion", 60);
    CboPais = CrearCombo(PnlDatos, "CboPais");
    CboProvincia = CrearCombo(PnlDatos, "CboProvincia");
    CboLocalidad = CrearCombo(PnlDatos, "CboLocalidad");
    // Editable so that a town absent from the table can still be typed; GuardarFila stores the
    // text of this box and not the id behind it.
    CboLocalidad->setEditable(true);
    CrearEdits(PnlDatos,
        { { DBEditCodPostal, "DBEditCodPostal", 10 }, { DBEditDireccion, "DBEditDireccion", 60 },
            { DBEditCalleEntre1, "DBEditCalleEntre1", 60 },
            { DBEditCalleEntre2, "DBEditCalleEntre2", 60 }, { DBEditBarrio, "DBEditBarrio", 60 },
            { DBEditPiso, "DBEditPiso", 20 }, { DBEditUF, "DBEditUF", 60 } });
    CboTransporte = CrearCombo(PnlDatos, "CboTransporte");
    CrearEdits(PnlDatos,
        { { DBEditTelefonos, "DBEditTelefonos", 20 }, { DBEditHorario, "DBEditHorario", 20 },
            { DBEditContacto, "DBEditContacto", 40 },
            { DBEditObservaciones, "DBEditObservaciones", 200 } });
    DisponerFilas(PnlDatos,
        { { "Código", DBEditCodigo }, { "Lugar de entrega", DBEditDescripcion },
            { "País", CboPais }, { "Provincia", CboProvincia }, { "Localidad", CboLocalidad },
            { "C.P.", DBEditCodPostal }, { "Dirección de Entrega", DBEditDireccion },
            { "Entre calle", DBEditCalleEntre1 }, { "y calle", DBEditCalleEntre2 },
            { "Barrio", DBEditBarrio }, { "Piso", DBEditPiso }, { "U.F.", DBEditUF },
            { "Transporte", CboTransporte }, { "Teléfonos", DBEditTelefonos },
            { "Horario", DBEditHorario }, { "Contacto", DBEditContacto },
            { "Observaciones", DBEditObservaciones } },
        2);

    auto *botones = new QHBoxLayout;
    BtnNuevo = CrearBoton(this, "BtnNuevo", QStringLiteral("&Nuevo"));
    BtnEdita = CrearBoton(this, "BtnEdita", QStringLiteral("&Edita"));
    BtnGrabar = CrearBoton(this, "BtnGrabar", QStringLiteral("&Grabar"));
    BtnElimina = CrearBoton(this, "BtnElimina", QStringLiteral("&Elimina"));
    BtnGoogleMap = CrearBoton(this, "BtnGoogleMap", QStringLiteral("&Ver en G&oogleMap"));
    BtnRetiraSucursal
        = CrearBoton(this, "BtnRetiraSucursal", QStringLiteral("Retira / Brinda en Sucursal [F4]"));
    for (QPushButton *b :
        { BtnNuevo, BtnEdita, BtnGrabar, BtnElimina, BtnGoogleMap, BtnRetiraSucursal })
        botones->addWidget(b);
    botones->addStretch(1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Grilla, 1);
    raiz->addWidget(PnlDatos);
    raiz->addLayout(botones);
    raiz->addLayout(FilaBotones());

    // Qt disables children together with their parent, so naming PnlDatos covers the edits and
    // combos inside it.
    ControlesEdicion = { PnlDatos, BtnGrabar };
    CampoFoco = DBEditDescripcion;
    Conectar();
    connect(BtnRetiraSucursal, &QPushButton::clicked, this,
        &TFrmEmpresasLugaresEntregaABM::RetiraEnSucursal);
    // The place is loaded again by its id, so the map gets the loaded record and not what is being
    // typed. With no current row, or when the load fails, the click does nothing.
    connect(BtnGoogleMap, &QPushButton::clicked, this, [this] {
        TRLugarEntrega l;
        if (IdActual() != 0 && CargarLugarEntrega(IdActual(), l))
            ServiciosLugaresEntrega().MostrarMapaLugarEntrega(E, l);
    });
    // The activated signal comes from a choice by the user and not from a selection made in code,
    // which is why MostrarFila and LimpiarControles call ProvinciaElegida themselves.
    connect(CboProvincia, &QComboBox::activated, this,
        &TFrmEmpresasLugaresEntregaABM::ProvinciaElegida);
    // Leaving these boxes while editing upper-cases their first letter.
    for (QLineEdit *e :
        { DBEditDireccion, DBEditCalleEntre1, DBEditCalleEntre2, DBEditDescripcion, DBEditCodigo })
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (Editando && !e->text().isEmpty())
                e->setText(PrimeraLetraMayuscula(e->text()));
        });
    resize(760, 600);
}

// Lugar starts as a copy of the caller's place. The caller's own record is not touched here, so a
// cancelled dialog has nothing to undo.
void TFrmEmpresasLugaresEntregaABM::Abrir(
    bool mostrarSucursal, const TREmpresa &e, const TRLugarEntrega &l)
{
    E = e;
    Lugar = l;
    LlenarCombo(CboTransporte,
        { QStringLiteral("SELECT Id_Empresa, CONCAT(Codigo,' - ', Nombre)AS CodNom"),
            QStringLiteral("FROM Empresas"),
            QStringLiteral("WHERE (Clase = 'R')AND") + ArmaFiltroSistema(0x61) },
        true);
    LlenarComboPaises(CboPais);
    LlenarComboProvincias(CboProvincia);
    // Has to run before the query is opened: a place created here would otherwise be absent from
    // the list just read.
    AsegurarLugaresEntrega(E.IdEmpresa);
    MyQLugares->setSql(
        { QStringLiteral(
              "SELECT Id_EmpLugEntrega, Codigo, Descripcion, Direccion, Localidad, Provincia"),
            QStringLiteral("FROM Empresas_LugaresEntrega"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x20),
            QStringLiteral("      AND(Id_Empresa = :emp);") });
    MyQLugares->paramByName(QStringLiteral("emp")).setAsInteger(E.IdEmpresa);
    MyQLugares->open();
    MostrarEnGrilla(Grilla, MyQLugares,
        { CampoOculto("Id_EmpLugEntrega"),
            CampoTitulo("Descripcion", QStringLiteral("Lugar de entrega")),
            CampoTitulo("Direccion", QStringLiteral("Dirección de Entrega")) });
    // An id of 0 means the caller has no place chosen yet, and the query then stays on the row
    // where opening left it.
    if (l.IdEmpLugEntrega != 0)
        MyQLugares->locate(QStringLiteral("Id_EmpLugEntrega"), l.IdEmpLugEntrega);
    BtnRetiraSucursal->setVisible(mostrarSucursal);
    setWindowTitle(QStringLiteral("Seleccione Lugar de entrega"));
    HabilitarEdicion(false);
    MostrarFila();
}

// The base class runs first because the lines after it narrow its result: Edit and Delete also
// need a current row. With an empty list IdActual gives 0, so both stay disabled even when editing
// is off.
void TFrmEmpresasLugaresEntregaABM::HabilitarEdicion(bool habilitar)
{
    TFrmListaRegistrosABM::HabilitarEdicion(habilitar);
    const bool hay = IdActual() != 0;
    BtnEdita->setEnabled(!habilitar && hay);
    BtnElimina->setEnabled(!habilitar && hay);
}

// The grid query selects just six columns, so the full record is loaded by id to fill the other
// controls.
void TFrmEmpresasLugaresEntregaABM::MostrarFila()
{
    TRLugarEntrega l;
    CargarLugarEntrega(IdActual(), l);
    DBEditCodigo->setText(l.Codigo);
    DBEditDescripcion->setText(l.Descripcion);
    // A stored country of 0 is shown as 200, the same default LimpiarControles uses. If that row
    // is edited and saved, GuardarFila reads the combo and the 0 is replaced.
    ElegirEnCombo(CboPais, l.IdPais == 0 ? 200 : l.IdPais);
    ElegirEnCombo(CboProvincia, l.CodigoProvincia);
    // Must come after the province is selected, because it reads that combo, and before the town
    // is set, because it puts back the text that was in the box, which here still belongs to the
    // previous row.
    ProvinciaElegida();
    CboLocalidad->setCurrentText(l.Localidad);
    DBEditCodPostal->setText(l.CodPostal);
    DBEditDireccion->setText(l.Direccion);
    DBEditCalleEntre1->setText(l.CalleEntre1);
    DBEditCalleEntre2->setText(l.CalleEntre2);
    DBEditBarrio->setText(l.Barrio);
    DBEditPiso->setText(l.Piso);
    DBEditUF->setText(l.UF);
    // An id of 0 is turned into a null value to select no carrier. On the way back GuardarFila
    // converts missing data with toInt, which gives 0 again.
    ElegirEnCombo(CboTransporte, l.Id_Transporte == 0 ? QVariant() : QVariant(l.Id_Transporte));
    DBEditTelefonos->setText(l.Telefonos);
    DBEditHorario->setText(l.Horario);
    DBEditContacto->setText(l.Contacto);
    DBEditObservaciones->setText(l.Observaciones);
    // Keeps the current mode but works out the buttons again, since the row now shown may be none
    // at all.
    HabilitarEdicion(Editando);
}

// Reloads the towns for the selected province. Refilling the combo would lose what it shows, so
// the text is taken first and restored at the end; a town typed by hand survives a change of
// province.
void TFrmEmpresasLugaresEntregaABM::ProvinciaElegida()
{
    const int provincia = CboProvincia->currentData().toInt();
    const QString texto = CboLocalidad->currentText();
    LlenarCombo(CboLocalidad,
        { QStringLiteral("SELECT Id_Localidad, Localidad FROM kztables.Localidades"),
            QStringLiteral("WHERE (Id_Provincia = :prov) ORDER BY Localidad") },
        true, [provincia](platform::Query &q) {
            q.paramByName(QStringLiteral("prov")).setAsInteger(provincia);
        });
    CboLocalidad->setCurrentText(texto);
    // The city has no towns to pick.
    CboLocalidad->setEnabled(provincia != 1);
}

void TFrmEmpresasLugaresEntregaABM::LimpiarControles()
{
    // The search is recursive, so it also reaches the line edit inside the editable CboLocalidad.
    // That empties the town, and the ProvinciaElegida call below then restores an empty text
    // instead of the old town.
    for (QLineEdit *e : PnlDatos->findChildren<QLineEdit *>())
        e->clear();
    ElegirEnCombo(CboPais, 200);
    ElegirEnCombo(CboProvincia, 1);
    ElegirEnCombo(CboTransporte, QVariant());
    // Runs after province 1 is selected, so the town box ends up disabled for a new place until
    // another province is chosen.
    ProvinciaElegida();
}

// Builds the record from the controls and stores it. The id goes in with the record and is read
// back from it after a successful save; on failure the caller's id is left as it was. Country and
// province are kept both as code and as name, so both come from the same combo entry.
bool TFrmEmpresasLugaresEntregaABM::GuardarFila(qint32 &id)
{
    TRLugarEntrega l;
    l.IdEmpLugEntrega = id;
    l.IdEmpresa = E.IdEmpresa;
    l.Codigo = DBEditCodigo->text();
    l.Descripcion = DBEditDescripcion->text();
    l.IdPais = quint16(CboPais->currentData().toInt());
    l.Pais = CboPais->currentText();
    l.CodigoProvincia = quint8(CboProvincia->currentData().toInt());
    l.Provincia = CboProvincia->currentText();
    l.Localidad = CboLocalidad->currentText();
    l.CodPostal = DBEditCodPostal->text();
    l.Direccion = DBEditDireccion->text();
    l.CalleEntre1 = DBEditCalleEntre1->text();
    l.CalleEntre2 = DBEditCalleEntre2->text();
    l.Barrio = DBEditBarrio->text();
    l.Piso = DBEditPiso->text();
    l.UF = DBEditUF->text();
    l.Id_Transporte = CboTransporte->currentData().toInt();
    l.Telefonos = DBEditTelefonos->text();
    l.Horario = DBEditHorario->text();
    l.Contacto = DBEditContacto->text();
    l.Observaciones = DBEditObservaciones->text();
    if (!GuardarLugarEntrega(l)) {
        if (DBEditDireccion->isEnabled())
            DBEditDireccion->setFocus();
        return false;
    }
    id = l.IdEmpLugEntrega;
    return true;
}

// F4 arrives here even when the button is hidden, so this test is what keeps the option closed
// when Abrir got mostrarSucursal as false. Ending with Yes rather than Accepted lets
// MostrarLugaresEntrega tell a pick-up from a chosen place.
void TFrmEmpresasLugaresEntregaABM::RetiraEnSucursal()
{
    if (!BtnRetiraSucursal->isVisible())
        return;
    LugarEntregaSucursal(Lugar);
    done(QMessageBox::Yes);
}

// Checks the address, saves, then loads the current row into Lugar, in that order, so the caller
// receives the stored values. The address is checked just while editing; an existing row can be
// picked without it. Without a current row the result is false.
bool TFrmEmpresasLugaresEntregaABM::Validar()
{
    if (Editando && DBEditDireccion->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe asignar una Dirección"));
        if (DBEditDireccion->isEnabled())
            DBEditDireccion->setFocus();
        return false;
    }
    if (!Grabar())
        return false;
    return IdActual() != 0 && CargarLugarEntrega(IdActual(), Lugar);
}

bool TFrmEmpresasLugaresEntregaABM::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F4) {
        RetiraEnSucursal();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

// The caller's l is written for Yes and Ok; on Cancel it keeps its former content.
TModalResult MostrarLugaresEntrega(bool mostrarSucursal, const TREmpresa &e, TRLugarEntrega &l)
{
    if (e.IdEmpresa == 0) {
        LugarEntregaSucursal(l);
        return QMessageBox::Yes;
    }
    TDialogoTemporal<TFrmEmpresasLugaresEntregaABM> f(PropietarioDialogo());
    f->Abrir(mostrarSucursal, e, l);
    const int r = f->exec();
    // The dialog can be destroyed while its event loop runs, for instance together with its owner.
    // Reading Lugar after that would touch freed memory.
    if (!f.get())
        return QMessageBox::Cancel;
    if (r == QMessageBox::Yes) {
        l = f->Lugar;
        return QMessageBox::Yes;
    }
    // exec reports acceptance as QDialog::Accepted, which is 1, while callers compare with
    // QMessageBox::Ok, so the value is translated here.
    if (r == QDialog::Accepted) {
        l = f->Lugar;
        return QMessageBox::Ok;
    }
    return QMessageBox::Cancel;
}

// The single instance is built on the first call and lives until the program ends, so callers may
// keep the reference.
TServiciosLugaresEntrega &ServiciosLugaresEntrega()
{
    static TServiciosLugaresEntrega s;
    return s;
}
