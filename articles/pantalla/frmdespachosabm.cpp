/*
 * Edits customs dispatches one record at a time. D holds the record as loaded, the controls hold
 * what the user sees, and m_modificado tells whether the two may differ. Mostrar fills D from the
 * database and CargarControles copies it to the controls; Grabar goes the other way, reading the
 * controls into a copy of D, storing it and calling Mostrar again. Navegar and the accept button
 * save pending changes first and stop if that fails. While CargarControles runs, m_cargando keeps
 * the change signals from marking the record as modified.
 */
#include "articles/pantalla/frmdespachosabm.h"

#include "articles/busquedasarticulos.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "articles/pantalla/frmdespachosmuestra.h"
#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/aperturadialogo.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editmayusculas.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "foundation/kzstring.h"
#include "foundation/navegacionregistro.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QStringList kAduanas { QStringLiteral("BAHIA BLANCA"), QStringLiteral("BARRANQUERAS"),
    QStringLiteral("BUENOS AIRES"), QStringLiteral("CLORINDA"), QStringLiteral("COLON"),
    QStringLiteral("COMODORO RIVADAVIA"), QStringLiteral("CONCEPCION DEL URUGUAY"),
    QStringLiteral("CORDOBA"), QStringLiteral("CORRIENTES"), QStringLiteral("ESQUEL"),
    QStringLiteral("EZEIZA"), QStringLiteral("FORMOSA"), QStringLiteral("GUALEGUAYCHU"),
    QStringLiteral("IGUAZU"), QStringLiteral("JUJUY"), QStringLiteral("LA PLATA"),
    QStringLiteral("LA QUIACA"), QStringLiteral("LA RIOJA"), QStringLiteral("MAR DEL PLATA"),
    QStringLiteral("MENDOZA"), QStringLiteral("NEUQUEN"), QStringLiteral("PARANA"),
    QStringLiteral("PASO DE LOS LIBERES"), QStringLiteral("POSADAS"),
    QStringLiteral("PUERTO MADRYN"), QStringLiteral("RIO GALLEGOS"), QStringLiteral("RIO GRANDE"),
    QStringLiteral("ROSARIO"), QStringLiteral("SALTA"), QStringLiteral("SAN CARLOS DE BARILOCHE"),
    QStringLiteral("SAN JUAN"), QStringLiteral("SAN LUIS"),
    QStringLiteral("SAN MARTIN DE LOS ANDES"), QStringLiteral("SANTA CRUZ"),
    QStringLiteral("SANTA FE"), QStringLiteral("TINOGASTA"), QStringLiteral("USHUAIA") };
const QStringList kVias { QStringLiteral("AVION"), QStringLiteral("BARCO"),
    QStringLiteral("CAMIÓN"), QStringLiteral("FERROCARRIL") };

QString textoEditable(const QComboBox *c)
{
    return c->currentText().trimmed().toUpper();
}

// MatchFixedString compares without regard to case, so a stored "barco" selects BARCO. A text that
// is not in the list goes into the edit line, so the stored value is shown and saved back instead
// of being replaced by a list entry.
void fijarTexto(QComboBox *c, const QString &t)
{
    const int i = c->findText(t, Qt::MatchFixedString);
    if (i >= 0)
        c->setCurrentIndex(i);
    else
        c->setEditText(t);
}

} // namespace

TFrmDespachosABM::TFrmDespachosABM(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(this, "FrmDespachosABM", QStringLiteral("ABM de Despachos"));

    auto *cab = new QHBoxLayout;
    EdDespacho = MayusculasAlEditar(new QLineEdit(this));
    EdDespacho->setMaxLength(50);
    // The number counts as a change just while a new dispatch is being entered. On a stored one
    // the same field is a search box: NumeroIngresado looks up what was typed, so typing there
    // must not mark the record as modified.
    connect(EdDespacho, &QLineEdit::textEdited, this, [this] {
        if (D.Id_Despacho == 0)
            Modifico();
    });
    connect(EdDespacho, &QLineEdit::editingFinished, this, &TFrmDespachosABM::NumeroIngresado);
    BtnBuscar = CrearBoton(this, "BtnBuscar", QStringLiteral("..."));
    BtnBuscar->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    BtnBuscar->setToolTip(QStringLiteral("Buscar Despacho [F3]"));
    connect(BtnBuscar, &QPushButton::clicked, this, [this] {
        qint64 id = D.Id_Despacho;
        if (SeleccionarDespacho(QString(), false, 0, id) == QMessageBox::Ok && id != 0)
            Mostrar(id);
    });
    cab->addWidget(new QLabel(QStringLiteral("Despacho :"), this));
    cab->addWidget(EdDespacho, 1);
    cab->addWidget(BtnBuscar);
    EdDespacho->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 18);
    auto *filaNav = new QHBoxLayout;
    filaNav->addStretch();
    CrearNavegacionPorPasos(this, filaNav, { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo },
        [this](int paso) { Navegar(paso); });
    raiz->addLayout(cab);
    raiz->addLayout(filaNav);

    // activated is emitted when the user picks an entry, not when code sets the index. Typing in
    // an editable combo does not emit it, hence the extra connection to the inner line edit.
    const auto lista = [this](const char *nombre, bool editable = false) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nombre));
        c->setEditable(editable);
        connect(c, &QComboBox::activated, this, &TFrmDespachosABM::Modifico);
        if (editable)
            connect(c->lineEdit(), &QLineEdit::textEdited, this, &TFrmDespachosABM::Modifico);
        return c;
    };
    CboProveedor = lista("CboProveedor");
    LlenarCombo(CboProveedor,
        { QStringLiteral("SELECT Id_Empresa, Nombre FROM Empresas"),
            QStringLiteral("WHERE (Clase = 'P')AND(Id_Entidad = :e)AND NOT(Estado IN (3, 22))"),
            QStringLiteral("ORDER BY Nombre") },
        true, [](platform::Query &q) {
            q.paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
        });
    connect(CboProveedor, &QComboBox::activated, this, &TFrmDespachosABM::ProveedorElegido);
    BtnProveedor = CrearBoton(this, "BtnProveedor", QStringLiteral("..."));
    BtnProveedor->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    connect(BtnProveedor, &QPushButton::clicked, this, [this] {
        TREmpresa e;
        LimpiarRegistroEmpresa(e);
        if (MostrarEmpresas(QString(), TEmpresasOrdenadasX::EmpOrdXNombre, false,
                ClasesEmpresa(QStringLiteral("P")), e)
                != QMessageBox::Ok
            || e.IdEmpresa == 0)
            return;
        // Selecting an entry from code does not emit activated, so ProveedorElegido is called by
        // hand to update D and mark the change.
        ElegirEnLista(CboProveedor, QVariant(qint64(e.IdEmpresa)));
        ProveedorElegido();
    });
    CboOrigen = lista("CboOrigen");
    LlenarCombo(CboOrigen,
        { QStringLiteral("SELECT Codigo, Pais FROM kztables.afip_paises ORDER BY Pais") }, true);
    CboAduana = lista("CboAduana", true);
    CboAduana->addItems(kAduanas);
    CboVia = lista("CboVia", true);
    CboVia->addItems(kVias);
    CboDivisa = lista("CboDivisa");
    LlenarCombo(CboDivisa,
        { QStringLiteral("SELECT Codigo, Nombre FROM DIVISAS"),
            QStringLiteral("WHERE NOT(Estado IN (3, 22)) ORDER BY Codigo") });
    connect(CboDivisa, &QComboBox::activated, this, &TFrmDespachosABM::DivisaElegida);
    CboCondicion = lista("CboCondicion");
    LlenarCombo(CboCondicion,
        { QStringLiteral("SELECT Codigo, CONCAT(Codigo, ' - ', Descripcion)"),
            QStringLiteral("FROM kztables.afip_incoterms ORDER BY Codigo") });
    CboUnidad = lista("CboUnidad");
    LlenarCombo(CboUnidad,
        { QStringLiteral("SELECT Codigo, Descripcion FROM kztables.afip_unidadesdemedida"),
            QStringLiteral("ORDER BY Descripcion") });
    CboUnidad->setToolTip(QStringLiteral("Seleccione U.Medida"));
    EdFOficializacion = new QDateEdit(this);
    EdFOficializacion->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    EdFOficializacion->setCalendarPopup(true);
    // dateChanged also fires when code sets the date, unlike textEdited or activated, so this
    // connection depends on m_cargando being true while CargarControles runs.
    connect(EdFOficializacion, &QDateEdit::dateChanged, this, &TFrmDespachosABM::Modifico);
    EdCotizacion = new QLineEdit(this);
    connect(EdCotizacion, &QLineEdit::textEdited, this, &TFrmDespachosABM::Modifico);
    EdCUITDespachante = new QLineEdit(this);
    EdCUITDespachante->setMaxLength(20);
    connect(EdCUITDespachante, &QLineEdit::textEdited, this, &TFrmDespachosABM::Modifico);
    connect(EdCUITDespachante, &QLineEdit::editingFinished, this,
        &TFrmDespachosABM::CUITDespachanteIngresado);
    ChkEsPropio = new QCheckBox(QStringLiteral("Despacho Propio"), this);
    connect(ChkEsPropio, &QCheckBox::clicked, this, &TFrmDespachosABM::Modifico);

    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "Proveedor :", { CboProveedor, BtnProveedor } },
            { "F. Oficialización :", EdFOficializacion }, { "Vía :", CboVia },
            { "Origen :", CboOrigen }, { "Aduana :", CboAduana },
            { "CUIT Despachante :", EdCUITDespachante }, { "Divisa :", CboDivisa },
            { "Cotización :", EdCotizacion }, { "Condición de Venta :", CboCondicion },
            { "Unidad de Medida :", CboUnidad }, { "", ChkEsPropio } })
        ->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(datos);

    auto *pie = new QHBoxLayout;
    BtnNuevo = CrearBoton(this, "BtnNuevo", QStringLiteral("&Nuevo"));
    BtnGrabar = CrearBoton(this, "BtnGrabar", QStringLiteral("&Grabar [F2]"));
    BtnBorrar = CrearBoton(this, "BtnBorrar", QStringLiteral("&Borrar"));
    BtnAceptar = CrearBoton(this, "BtnAceptar", QStringLiteral("&Aceptar"));
    ConectarClics(this,
        { { BtnNuevo, &TFrmDespachosABM::Nuevo }, { BtnGrabar, &TFrmDespachosABM::Grabar },
            { BtnBorrar, &TFrmDespachosABM::Borrar } });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        if (m_modificado && !Grabar())
            return;
        Resultado = QMessageBox::Ok;
        accept();
    });
    for (auto *b : { BtnNuevo, BtnGrabar, BtnBorrar })
        pie->addWidget(b);
    pie->addStretch();
    pie->addWidget(BtnAceptar);
    raiz->addLayout(pie);
    LblEstado = new QLabel(this);
    raiz->addWidget(LblEstado);
    resize(560, 440);
}

void TFrmDespachosABM::Modifico()
{
    if (m_cargando)
        return;
    m_modificado = true;
    BtnGrabar->setEnabled(true);
}

// D is loaded before the controls because CargarControles reads from it. Changes not yet saved are
// lost here, so callers that must keep them run Grabar first. With id 0 and an empty list the id
// stays 0.
bool TFrmDespachosABM::Mostrar(qint64 idDespacho)
{
    const QVector<qint64> ids = IdsDespachos();
    if (idDespacho == 0 && !ids.isEmpty())
        idDespacho = ids.first();
    CargarDespacho(idDespacho, D);
    m_modificado = false;
    CargarControles();
    LblEstado->setText(QStringLiteral("Despachos : %1").arg(ids.size()));
    return D.Id_Despacho != 0;
}

void TFrmDespachosABM::CargarControles()
{
    m_cargando = true;
    EdDespacho->setText(D.Despacho);
    ElegirEnLista(CboProveedor, D.Id_Empresa ? QVariant(D.Id_Empresa) : QVariant());
    // When the combo ends up showing the bare id, say "57" for supplier 57, the label is changed
    // to the name stored with the dispatch. setItemText leaves the item data alone, so
    // LeerControles still reads 57.
    if (D.Id_Empresa != 0 && CboProveedor->currentText() == QString::number(D.Id_Empresa))
        CboProveedor->setItemText(CboProveedor->currentIndex(), D.NombreEmpresa);
    EdFOficializacion->setDate(
        EsFechaVacia(D.FOficializacion) ? QDate(2010, 1, 1) : FechaAQDate(D.FOficializacion));
    fijarTexto(CboVia, D.Via);
    ElegirEnLista(CboOrigen, D.Id_Origen ? QVariant(qint64(D.Id_Origen)) : QVariant());
    fijarTexto(CboAduana, D.Aduana);
    EdCUITDespachante->setText(D.CUITDespachante);
    ElegirEnLista(CboDivisa, QVariant(D.Divisa.isNull() ? QString() : QString(D.Divisa)));
    EdCotizacion->setText(D.Cotizacion.toStringSistema(2));
    ElegirEnLista(CboCondicion, QVariant(D.CondicionVenta));
    ElegirEnLista(CboUnidad, QVariant(qint64(D.Id_Unidad)));
    ChkEsPropio->setChecked(D.EsPropio);
    const bool hay = D.Id_Despacho != 0;
    BtnBorrar->setEnabled(hay);
    BtnGrabar->setEnabled(false);
    // isNull, not isEmpty, tells the two cases without id apart: with a null number there is
    // nothing to edit and the fields are disabled, while Nuevo assigns an empty but non-null
    // string to open them. EdDespacho is not in this list and stays usable.
    for (QWidget *w : std::initializer_list<QWidget *> { CboProveedor, BtnProveedor,
             EdFOficializacion, CboVia, CboOrigen, CboAduana, EdCUITDespachante, CboDivisa,
             EdCotizacion, CboCondicion, CboUnidad, ChkEsPropio })
        w->setEnabled(hay || !D.Despacho.isNull());
    m_cargando = false;
}

// Overwrites in d the fields that have a control and leaves others, such as Id_Despacho and the
// supplier's C.U.I.T., as the caller passed them. That is why Grabar starts from a copy of D
// rather than from an empty record.
void TFrmDespachosABM::LeerControles(TRDespacho &d) const
{
    d.Despacho = EdDespacho->text().trimmed().toUpper();
    d.Id_Empresa = CboProveedor->currentData().toLongLong();
    d.FOficializacion = QDateAFecha(EdFOficializacion->date());
    d.Via = textoEditable(CboVia);
    d.Id_Origen = int(CboOrigen->currentData().toLongLong());
    d.Aduana = textoEditable(CboAduana);
    d.CUITDespachante = EdCUITDespachante->text().trimmed();
    const QString divisa = CboDivisa->currentData().toString();
    d.Divisa = divisa.isEmpty() ? QChar() : divisa.at(0);
    // Dots are removed as thousands separators, so "1.234,50" reaches the parser as "1234,50". If
    // the text cannot be parsed, d keeps its earlier rate; Grabar repeats the parse to refuse the
    // save in that case.
    if (const auto cotizacion = TImporte::ParseUsuario(EdCotizacion->text().remove(u'.')))
        d.Cotizacion = *cotizacion;
    d.CondicionVenta = CboCondicion->currentData().toString();
    d.Id_Unidad = int(CboUnidad->currentData().toLongLong());
    d.EsPropio = ChkEsPropio->isChecked();
}

// Looks up the chosen company and puts its C.U.I.T. and name straight into D, from where Grabar's
// copy takes them. With no supplier chosen (id 0) or a failed lookup both are cleared, so data of
// the previous supplier does not remain.
void TFrmDespachosABM::ProveedorElegido()
{
    const qint64 id = CboProveedor->currentData().toLongLong();
    TREmpresa e;
    if (id != 0 && CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, QVariant(id), e)) {
        D.CUITEmpresa = e.CUIT;
        D.NombreEmpresa = e.Nombre;
    } else {
        D.CUITEmpresa.clear();
        D.NombreEmpresa.clear();
    }
    Modifico();
}

// Proposes the rate of the chosen currency just over a text that does not parse or is zero: "0,00"
// is replaced, "350,00" stays. setText does not emit textEdited, so Modifico is called at the end.
void TFrmDespachosABM::DivisaElegida()
{
    const QString actual = EdCotizacion->text().trimmed();
    const auto valor = TImporte::ParseUsuario(QString(actual).remove(u'.'));
    if (!valor || *valor == TImporte())
        EdCotizacion->setText(ValorDivisa(CboDivisa->currentData().toString()).toStringSistema(2));
    Modifico();
}

// Formats the number when the field is left and warns if the check fails, but keeps the text;
// Grabar makes no such check itself. An empty or unchanged field is skipped, so passing through it
// shows no message.
void TFrmDespachosABM::CUITDespachanteIngresado()
{
    const QString t = EdCUITDespachante->text().trimmed();
    if (m_cargando || t.isEmpty() || t == D.CUITDespachante)
        return;
    const QString formateado = FormatearCUITDespachante(t);
    EdCUITDespachante->setText(formateado);
    if (!ValidarCUIT(formateado))
        MsjInformacion(QStringLiteral("El Nro de C.U.I.T. no es Válido."));
}

// On a stored dispatch a different number moves the form to that dispatch, and an unknown one is
// reported and replaced by the current number. On a new one (id 0) the text is simply its number,
// so nothing is looked up.
void TFrmDespachosABM::NumeroIngresado()
{
    const QString nro = EdDespacho->text().trimmed().toUpper();
    if (m_cargando || D.Id_Despacho == 0 || nro.isEmpty() || nro == D.Despacho)
        return;
    // Typed over a stored dispatch: look the number up.
    const qint64 id = IdDespachoXNumero(nro);
    if (id != 0) {
        Mostrar(id);
        return;
    }
    MsjInformacion(QStringLiteral("El Despacho \"%1\" no existe.").arg(nro));
    m_cargando = true;
    EdDespacho->setText(D.Despacho);
    m_cargando = false;
}

// Returns true when there is nothing to save, so callers can treat false as "stay here". The
// values are read into a copy, so D still holds the loaded record if a check or GrabarDespacho
// fails.
bool TFrmDespachosABM::Grabar()
{
    if (!m_modificado)
        return true;
    TRDespacho d = D;
    LeerControles(d);
    if (d.Despacho.isEmpty()) {
        MsjError(QStringLiteral("Debe asignar el Despacho."));
        EdDespacho->setFocus();
        return false;
    }
    if (!TImporte::ParseUsuario(EdCotizacion->text().remove(u'.'))) {
        MsjError(QStringLiteral("La Cotización no es un número válido."));
        EdCotizacion->setFocus();
        return false;
    }
    if (!GrabarDespacho(d))
        return false;
    // Reloads by the id in d, which also clears m_modificado and disables BtnGrabar. For a new
    // dispatch d must have its id by now, because Mostrar takes 0 as the first of the list.
    Mostrar(d.Id_Despacho);
    return true;
}

void TFrmDespachosABM::Borrar()
{
    if (D.Id_Despacho == 0)
        return;
    if (DespachoConMovimientos(D.Id_Despacho)) {
        EliminarDespacho(D.Id_Despacho); // says why it refuses
        return;
    }
    if (!MsjConfirmacionDefectoNo(QStringLiteral("¿Borra Código : %1?").arg(D.Despacho)))
        return;
    // The position is taken before deleting so that a neighbour can be shown afterwards. With ids
    // 4, 7, 9, deleting 7 (position 1) leaves 4, 9 and shows 9; deleting 9 (position 2) leaves 4,
    // 7, and qMin brings the position back to 1, showing 7.
    const QVector<qint64> ids = IdsDespachos();
    const int pos = int(ids.indexOf(D.Id_Despacho));
    if (!EliminarDespacho(D.Id_Despacho))
        return;
    const QVector<qint64> quedan = IdsDespachos();
    Mostrar(quedan.isEmpty() ? 0 : quedan.value(qMin(pos, int(quedan.size()) - 1)));
}

void TFrmDespachosABM::Nuevo()
{
    // A new dispatch starts with the usual values: today's server date, dollars at their value,
    // FOB, unit 7, by sea, own.
    D = TRDespacho();
    D.Despacho = QStringLiteral(""); // not null: the fields take input
    const QDate hoy = FechaAQDate(GetFechaHoraServidor());
    D.FOficializacion = QDateAFecha(hoy.isValid() ? hoy : QDate::currentDate());
    D.Divisa = QLatin1Char('D');
    D.Cotizacion = ValorDivisa(QStringLiteral("D"));
    D.CondicionVenta = QStringLiteral("FOB");
    D.Id_Unidad = 7;
    D.Via = QStringLiteral("BARCO");
    D.EsPropio = true;
    // CargarControles disables BtnGrabar, so the record is marked as modified after it. Being
    // modified from the start, a new dispatch has to pass Grabar before Navegar or the accept
    // button can leave it.
    CargarControles();
    m_modificado = true;
    BtnGrabar->setEnabled(true);
    EdDespacho->setFocus();
}

void TFrmDespachosABM::Navegar(int hacia)
{
    if (m_modificado && !Grabar())
        return;
    const QVector<qint64> ids = IdsDespachos();
    if (ids.isEmpty())
        return;
    // A record that is not in the list gives -1, and a single step then leads to the first one.
    // Otherwise steps stop at the ends: with three records, next from position 2 gives qMin(2, 3)
    // = 2 and previous from 0 gives qMax(0, -1) = 0.
    const int pos = int(ids.indexOf(D.Id_Despacho));
    int destino = 0;
    switch (hacia) {
    case -2:
        destino = 0;
        break;
    case 2:
        destino = int(ids.size()) - 1;
        break;
    case -1:
        destino = pos < 0 ? 0 : qMax(0, pos - 1);
        break;
    default:
        destino = pos < 0 ? 0 : qMin(int(ids.size()) - 1, pos + 1);
        break;
    }
    Mostrar(ids[destino]);
}

// F2 and Escape each work in two stages. With changes pending, F2 saves and Escape reloads the
// record; without them both close the form with Ok. A handler that returns false, like Delete
// inside a line edit, leaves the key unattended, and it passes to QDialog.
void TFrmDespachosABM::keyPressEvent(QKeyEvent *ev)
{
    if (TeclaPasoRegistro(ev, [this](int paso) { Navegar(paso); }))
        return;
    const bool atendida = AtenderTecla(ev,
        { { Qt::Key_F2,
              [this] {
                  if (m_modificado)
                      Grabar();
                  else
                      BtnAceptar->click();
              } },
            { Qt::Key_F3, [this] { BtnBuscar->click(); } },
            { Qt::Key_Escape,
                [this] {
                    if (m_modificado) {
                        Mostrar(D.Id_Despacho); // the pending edits are dropped
                        return;
                    }
                    Resultado = QMessageBox::Ok;
                    accept();
                } },
            { Qt::Key_Home, [this] { Navegar(-2); } }, { Qt::Key_End, [this] { Navegar(2); } },
            // Delete in an edit deletes text, not the record.
            { Qt::Key_Delete, [this] {
                 if (qobject_cast<QLineEdit *>(focusWidget()))
                     return false;
                 Borrar();
                 return true;
             } } });
    if (!atendida)
        QDialog::keyPressEvent(ev);
}

// Resultado starts as Cancel and becomes Ok through the accept button or Escape; closing the
// window in another way gives 2 and leaves idDespacho as it was.
int MostrarDespachos(qint64 &idDespacho)
{
    TFrmDespachosABM f(PropietarioDialogo());
    f.Mostrar(idDespacho);
    f.exec();
    if (f.Resultado == QMessageBox::Ok)
        idDespacho = f.D.Id_Despacho;
    return f.Resultado == QMessageBox::Ok ? 1 : 2;
}
