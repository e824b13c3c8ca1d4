/*
 * Edits one row of ListasPrecios, the settings of a printed price list, in a modal form.
 * EditarListaPrecios calls Preparar, which fills the combos, opens or appends the record and has
 * MostrarRegistro copy its fields to the controls. The controls are not bound to the record:
 * nothing typed reaches it until Validar calls LeerControles, which copies everything back, checks
 * it and lets Validar post. LimpiarMarca is the exception, writing its field directly. The set and
 * brand controls also enable or disable one another as choices change.
 */
#include "articles/pantalla/frmlistasdepreciosdatos.h"

#include "articles/conjuntosrubros.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/precios/formatoslistas.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kMsjRubros = QStringLiteral("Valor Incorrecto en Rubros. Ej.: 0-2047");

// One check box of a row: where the form keeps it, its object name and its caption.
struct TCasillaFila
{
    // A reference to the form's own pointer member, so that filaCasillas can create the box and
    // store it there in a single step.
    QCheckBox *&Destino;
    const char *Nombre;
    QString Texto;
};

// The check boxes side by side, in the given order.
QHBoxLayout *filaCasillas(QWidget *padre, std::initializer_list<TCasillaFila> casillas)
{
    auto *fila = new QHBoxLayout;
    for (const TCasillaFila &c : casillas) {
        c.Destino = CrearControl<QCheckBox>(padre, c.Nombre, c.Texto);
        fila->addWidget(c.Destino);
    }
    return fila;
}

QComboBox *lista(QWidget *padre, const QString &nombre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    return c;
}

// Fills a combo with a column of every row, the stored value as item data.
void llenar(QComboBox *combo, platform::Query &q, const QString &texto, const QString &dato)
{
    combo->clear();
    // Rewinds first, so one open query can fill several combos in turn; afterwards the cursor is
    // past the last row, and code that needs a given row must locate it again.
    for (q.first(); !q.eof(); q.next())
        combo->addItem(q.fieldByName(texto).asString(), q.fieldByName(dato).value());
}

// The group's own box layout holds the one given.
template <class L> L *dentroDe(QGroupBox *grupo)
{
    auto *l = new L;
    // Requires a group whose layout is a QBoxLayout, since the cast is unchecked. addLayout makes
    // the group's layout the parent of the new one, so callers must not delete it.
    static_cast<QBoxLayout *>(grupo->layout())->addLayout(l);
    return l;
}

void elegirDato(QComboBox *combo, const QVariant &dato, Qt::MatchFlags flags = Qt::MatchExactly)
{
    // A null value, or one that is not among the items, leaves the combo with no selection (index
    // -1). LeerControles relies on that index to tell "nothing chosen" from a real value.
    combo->setCurrentIndex(dato.isNull() ? -1 : combo->findData(dato, Qt::UserRole, flags));
}

} // namespace

// Creates queries and controls without opening anything; the combos other than DBCboFuente stay
// empty until CargarListas.
TFrmListasDePreciosDatos::TFrmListasDePreciosDatos(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Listas De Precios Datos"), false)
{
    setObjectName(QStringLiteral("FrmListasDePreciosDatos"));
    MyQListaPrecio = CrearConsultaDtMod(this, "MyQListaPrecio");
    // The only query here that is given a table to update; the other four are just read to fill
    // combos and look up sets.
    MyQListaPrecio->setUpdatingTable(QStringLiteral("ListasPrecios"));
    MyQTiposPrecio = CrearConsultaDtMod(this, "MyQTiposPrecio");
    MyQConjuntos = CrearConsultaDtMod(this, "MyQConjuntos");
    MyQMarcas = CrearConsultaDtMod(this, "MyQMarcas");
    MyQDivisas = CrearConsultaDtMod(this, "MyQDivisas");

    auto *raiz = new QVBoxLayout(this);
    auto *general = new QFormLayout;
    DBEdtTitulo = CrearEdit(this, "DBEdtTitulo", 50);
    general->addRow(QStringLiteral("Titulo"), DBEdtTitulo);
    auto *fila = new QHBoxLayout;
    DBCboDivisa = lista(this, QStringLiteral("DBCboDivisa"));
    DBCboDivisa->setPlaceholderText(QStringLiteral("Seleccione Divisa"));
    fila->addWidget(new QLabel(QStringLiteral("Divisa del Listado :"), this));
    fila->addWidget(DBCboDivisa);
    DBCboFuente = lista(this, QStringLiteral("DBCboFuente"));
    // The size is both text and item data. A stored size outside these four, say 12, selects
    // nothing, and LeerControles would then save 8.
    for (int t : { 7, 8, 9, 10 })
        DBCboFuente->addItem(QString::number(t), t);
    fila->addWidget(new QLabel(QStringLiteral("Fuente :"), this));
    fila->addWidget(DBCboFuente);
    DBChkIncluyeTitulos
        = CrearControl<QCheckBox>(this, "DBChkIncluyeTitulos", QStringLiteral("Incluye Títulos"));
    fila->addWidget(DBChkIncluyeTitulos);
    fila->addStretch(1);
    general->addRow(fila);
    raiz->addLayout(general);

    auto *grpCols = CrearGrupo(this, QStringLiteral("Columnas de Precios"), "GrpColumnas");
    auto *cols = dentroDe<QGridLayout>(grpCols);
    cols->addWidget(new QLabel(QStringLiteral("Precio"), grpCols), 0, 1);
    cols->addWidget(new QLabel(QStringLiteral("Activa"), grpCols), 0, 2);
    cols->addWidget(new QLabel(QStringLiteral("Titulo"), grpCols), 0, 3);
    for (int i = 0; i < 4; ++i) {
        cols->addWidget(new QLabel(QStringLiteral("Columna %1").arg(i + 1), grpCols), i + 1, 0);
        DBCboPrecio[size_t(i)] = lista(grpCols, QStringLiteral("DBCboPrecio%1").arg(i + 1));
        DBCboPrecio[size_t(i)]->setPlaceholderText(QStringLiteral("Seleccione Precio"));
        DBChkActiva[size_t(i)] = new QCheckBox(grpCols);
        DBChkActiva[size_t(i)]->setObjectName(QStringLiteral("DBChkActiva%1").arg(i + 1));
        DBEdtTituloCol[size_t(i)] = CrearEdit(grpCols, "DBEdtTituloCol", 20);
        // Replaces the name just given by CrearEdit, which is the same for the four rows, with a
        // numbered one, DBEdtTituloCol1 to DBEdtTituloCol4.
        DBEdtTituloCol[size_t(i)]->setObjectName(QStringLiteral("DBEdtTituloCol%1").arg(i + 1));
        cols->addWidget(DBCboPrecio[size_t(i)], i + 1, 1);
        cols->addWidget(DBChkActiva[size_t(i)], i + 1, 2);
        cols->addWidget(DBEdtTituloCol[size_t(i)], i + 1, 3);
        // activated is emitted for the user's choices and not for setCurrentIndex, so loading a
        // record does not overwrite its stored column titles. Choosing the same price again does
        // reset the title.
        connect(DBCboPrecio[size_t(i)], &QComboBox::activated, this,
            [this, i](int f) { PrecioElegido(i, f); });
    }
    raiz->addWidget(grpCols);

    auto *grpArts = CrearGrupo(this, QStringLiteral("Artículos"), "GrpArticulos");
    auto *arts = dentroDe<QFormLayout>(grpArts);
    DBCboConjunto = lista(grpArts, QStringLiteral("DBCboConjunto"));
    arts->addRow(QStringLiteral("Conjunto :"), DBCboConjunto);
    DBEdtRubros = CrearEdit(grpArts, "DBEdtRubros", 50);
    // Limits the characters only: "5,,-" can be typed. The form of the text is checked by
    // TextoRubrosValido when the box loses the focus.
    DBEdtRubros->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,\\-]*")), DBEdtRubros));
    // Lets eventFilter see the box's FocusOut.
    DBEdtRubros->installEventFilter(this);
    arts->addRow(QStringLiteral("Rubros a Incluir"), DBEdtRubros);
    arts->addRow(filaCasillas(grpArts,
        { { DBChkAgrupaConj, "DBChkAgrupaConj", QStringLiteral("Agrupar por Conjuntos y Rubros") },
            { DBChkAgrupaMarca, "DBChkAgrupaMarca", QStringLiteral("Agrupar por Marcas") } }));
    GrpMarca = CrearGrupo(grpArts, QStringLiteral("Filtra por Marca"), "GrpMarca");
    auto *marca = dentroDe<QHBoxLayout>(GrpMarca);
    DBCboMarca = lista(GrpMarca, QStringLiteral("DBCboMarca"));
    DBCboMarca->setPlaceholderText(QStringLiteral("Seleccione Marca"));
    BtnLimpiaMarca = CrearBoton(GrpMarca, "BtnLimpiaMarca", QStringLiteral("X"));
    BtnLimpiaMarca->setToolTip(QStringLiteral("Cancelar"));
    DBChkImprimeMarcas = CrearControl<QCheckBox>(
        GrpMarca, "DBChkImprimeMarcas", QStringLiteral("Incluye columna de Marcas"));
    marca->addWidget(DBCboMarca, 1);
    marca->addWidget(BtnLimpiaMarca);
    marca->addWidget(DBChkImprimeMarcas);
    arts->addRow(GrpMarca);
    arts->addRow(filaCasillas(grpArts,
        { { DBChkSoloOfertas, "DBChkSoloOfertas",
              QStringLiteral("Imprime solo Articulos en Oferta") },
            { DBChkEnfatiza, "DBChkEnfatiza", QStringLiteral("Enfatiza Articulos en Oferta") },
            { DBChkPrecioCero, "DBChkPrecioCero",
                QStringLiteral("Imprimir Articulos sin Precios") } }));
    raiz->addWidget(grpArts);

    auto *grpPrecios = CrearGrupo(this, QStringLiteral("Precios e Impresión"), "GrpPrecios");
    auto *precios = dentroDe<QFormLayout>(grpPrecios);
    DBEdtRecargo = CrearEdit(grpPrecios, "DBEdtRecargo", 14);
    DBEdtRecargo->setAlignment(Qt::AlignRight);
    DBSpnDigitos = CrearControl<QSpinBox>(grpPrecios, "DBSpnDigitos");
    // setValue clamps to this range, so a stored value of 12 would be shown, and later saved, as
    // 9.
    DBSpnDigitos->setRange(0, 9);
    auto *recargo = new QHBoxLayout;
    recargo->addWidget(DBEdtRecargo);
    recargo->addWidget(new QLabel(QStringLiteral("Digitos Significativos"), grpPrecios));
    recargo->addWidget(DBSpnDigitos);
    recargo->addStretch(1);
    precios->addRow(QStringLiteral("Recargo En Lista %"), recargo);
    DBChkConIva = CrearControl<QCheckBox>(
        grpPrecios, "DBChkConIva", QStringLiteral("Precios Incluyen I.V.A."));
    DBChkConImpuestos = CrearControl<QCheckBox>(
        grpPrecios, "DBChkConImpuestos", QStringLiteral("Precios Incluyen Impuestos"));
    DBChkCodigoExtenso = CrearControl<QCheckBox>(
        grpPrecios, "DBChkCodigoExtenso", QStringLiteral("Reemplazar Cod x Código Extenso"));
    DBChkEncuadra
        = CrearControl<QCheckBox>(grpPrecios, "DBChkEncuadra", QStringLiteral("Encuadra Detalle"));
    auto *marcas = new QGridLayout;
    marcas->addWidget(DBChkConIva, 0, 0);
    marcas->addWidget(DBChkConImpuestos, 0, 1);
    marcas->addWidget(DBChkCodigoExtenso, 1, 0);
    marcas->addWidget(DBChkEncuadra, 1, 1);
    precios->addRow(marcas);
    DBEdtMensaje1 = CrearEdit(grpPrecios, "DBEdtMensaje1", 50);
    DBEdtMensaje2 = CrearEdit(grpPrecios, "DBEdtMensaje2", 50);
    precios->addRow(QStringLiteral("Mensaje Inferior 1"), DBEdtMensaje1);
    precios->addRow(QStringLiteral("Mensaje Inferior 2"), DBEdtMensaje2);
    raiz->addWidget(grpPrecios);
    raiz->addLayout(FilaBotones());
    BtnCancelar->setText(QStringLiteral("&Cancelar"));

    connect(DBCboConjunto, &QComboBox::activated, this, &TFrmListasDePreciosDatos::ConjuntoElegido);
    connect(DBChkAgrupaConj, &QCheckBox::toggled, this,
        &TFrmListasDePreciosDatos::AplicarAgrupamientos);
    connect(DBChkAgrupaMarca, &QCheckBox::toggled, this,
        &TFrmListasDePreciosDatos::AplicarAgrupamientos);
    connect(BtnLimpiaMarca, &QPushButton::clicked, this, &TFrmListasDePreciosDatos::LimpiarMarca);
    resize(640, 640);
}

// Opens the lookup queries and fills their combos. It has to run before MostrarRegistro, because
// elegirDato can only select items that already exist.
void TFrmListasDePreciosDatos::CargarListas()
{
    MyQDivisas->setSql({ QStringLiteral("SELECT Codigo, Nombre FROM Divisas"),
        QStringLiteral("WHERE Estado NOT IN (21, 22)"), QStringLiteral("ORDER BY Nombre") });
    MyQDivisas->open();
    llenar(DBCboDivisa, *MyQDivisas, QStringLiteral("Nombre"), QStringLiteral("Codigo"));
    // EqEnTablaArticulos becomes the item data and is what the record stores for each column, so
    // price types without it are left out.
    MyQTiposPrecio->setSql(
        { QStringLiteral("SELECT Tipo, Nombre, EqEnTablaArticulos FROM TipoDePrecios"),
            QStringLiteral("WHERE Activo AND (EqEnTablaArticulos IS NOT NULL)"),
            QStringLiteral("ORDER BY Tipo") });
    MyQTiposPrecio->open();
    // The four column combos offer the same price types, each filled by a fresh pass over one
    // query.
    for (QComboBox *c : DBCboPrecio)
        llenar(c, *MyQTiposPrecio, QStringLiteral("Nombre"), QStringLiteral("EqEnTablaArticulos"));
    MyQMarcas->setSql({ QStringLiteral("SELECT Id_Marca, Marca FROM Articulos_Marcas"),
        QStringLiteral("WHERE Estado = 20"), QStringLiteral("ORDER BY Marca") });
    MyQMarcas->open();
    llenar(DBCboMarca, *MyQMarcas, QStringLiteral("Marca"), QStringLiteral("Id_Marca"));
    // CodConjunto and ConjuntoRubros are fetched besides the caption because ConjuntoElegido and
    // MostrarRegistro read them from the located row. A set with code 3 named Bebidas is listed as
    // "3 - Bebidas".
    MyQConjuntos->setSql({ QStringLiteral("SELECT Id_Conjunto, CodConjunto, ConjuntoRubros,"),
        QStringLiteral("CONCAT(CodConjunto, ' - ', Nombre) AS CodNom FROM Articulos_Conjuntos"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(33, QString()),
        QStringLiteral("AND Activo"), QStringLiteral("ORDER BY CodConjunto") });
    MyQConjuntos->open();
    llenar(DBCboConjunto, *MyQConjuntos, QStringLiteral("CodNom"), QStringLiteral("Id_Conjunto"));
}

// Returns false only when an existing format was asked for and its id is not found; the form must
// not be run then.
bool TFrmListasDePreciosDatos::Preparar(bool nuevo, qint32 id)
{
    CargarListas();
    MyQListaPrecio->setSql({ QStringLiteral("SELECT * FROM ListasPrecios"),
        QStringLiteral("WHERE (Id_ListaPrecio = :id)") });
    // A new format binds 0 and ignores the caller's id; the query still has to be open, as it
    // supplies the fields that append and InicializarFormatoNuevo work on.
    MyQListaPrecio->paramByName(QStringLiteral("id")).setAsInteger(nuevo ? 0 : id);
    MyQListaPrecio->open();
    if (nuevo) {
        MyQListaPrecio->append();
        InicializarFormatoNuevo(*MyQListaPrecio, GetIdEntidad(), GetIdSucursal());
        setWindowTitle(QStringLiteral("Nueva Lista de Precios"));
    } else {
        if (MyQListaPrecio->isEmpty())
            return false;
        // Kept in edit state for the life of the form, so that LeerControles and LimpiarMarca can
        // write fields at any time.
        MyQListaPrecio->edit();
        setWindowTitle(MyQListaPrecio->fieldByName(QStringLiteral("Titulo")).asString());
    }
    MostrarRegistro();
    PrepararFormArticulos(this);
    DBEdtTitulo->setFocus();
    return true;
}

qint32 TFrmListasDePreciosDatos::IdListaPrecio() const
{
    return qint32(MyQListaPrecio->fieldByName(QStringLiteral("Id_ListaPrecio")).asInteger());
}

// Copies the record to the controls, then derives which of them are enabled. Every combo must have
// been filled before.
void TFrmListasDePreciosDatos::MostrarRegistro()
{
    // Keeps eventFilter from judging the categories text while the controls are only partly
    // loaded.
    m_cargando = true;
    const platform::Dataset &lista = *MyQListaPrecio;
    auto flag = [&](const char *n) { return Campo(lista, n).asBoolean(); };
    DBEdtTitulo->setText(TextoCampo(lista, "Titulo"));
    elegirDato(DBCboDivisa, TextoCampo(lista, "DivisaListado"));
    elegirDato(DBCboFuente, int(EnteroCampo(lista, "FuenteTamanio")));
    DBChkIncluyeTitulos->setChecked(flag("IncluyeTitulos"));
    for (int i = 0; i < 4; ++i) {
        const QString columna
            = TextoCampo(lista, QStringLiteral("Preciocol%1EqEnArticulos").arg(i + 1));
        // MatchFixedString ignores case, so a column name stored as "PRECIO1" still finds an item
        // whose data is "Precio1".
        elegirDato(DBCboPrecio[size_t(i)], columna, Qt::MatchFixedString);
        DBChkActiva[size_t(i)]->setChecked(
            Campo(lista, QStringLiteral("Col%1Activa").arg(i + 1)).asBoolean());
        DBEdtTituloCol[size_t(i)]->setText(
            TextoCampo(lista, QStringLiteral("TituloCol%1").arg(i + 1)));
    }
    // Null counts as checked here, unlike the other boxes; saving then stores an explicit true or
    // false.
    DBChkPrecioCero->setChecked(
        Campo(lista, "ImprimeArtsConPrecioCero").isNull() || flag("ImprimeArtsConPrecioCero"));
    DBEdtRecargo->setText(ImporteCampo(Campo(lista, "RecargoLista"))
                              .toString(2, TModoRedondeo::MitadAlejandoseDeCero));
    DBSpnDigitos->setValue(int(EnteroCampo(lista, "DigitosSig")));
    DBChkConIva->setChecked(flag("PreciosConIva"));
    DBChkConImpuestos->setChecked(flag("PreciosConImpuestos"));
    DBChkCodigoExtenso->setChecked(flag("CodigoExtenso"));
    DBChkEncuadra->setChecked(flag("EncuadraDetalle"));
    DBEdtMensaje1->setText(TextoCampo(lista, "MensajeInf1"));
    DBEdtMensaje2->setText(TextoCampo(lista, "MensajeInf2"));
    DBChkSoloOfertas->setChecked(flag("SoloOfertas"));
    DBChkEnfatiza->setChecked(flag("EnfatizaOfertas"));
    // Null is tested apart from the number, so a set whose id is 0 can still be selected. For the
    // brand below, 0 itself means none.
    elegirDato(DBCboConjunto,
        Campo(lista, "Id_Conjunto").isNull() ? QVariant()
                                             : QVariant(EnteroCampo(lista, "Id_Conjunto")));
    DBEdtRubros->setText(TextoCampo(lista, "Rubros"));
    const qint64 marca = EnteroCampo(lista, "Id_Marca");
    elegirDato(DBCboMarca, marca == 0 ? QVariant() : QVariant(marca));
    DBChkImprimeMarcas->setChecked(flag("ImprimeMarcas"));
    DBChkAgrupaConj->setChecked(flag("AgrupaXConjYRubros"));
    DBChkAgrupaMarca->setChecked(flag("AgrupaXMarca"));
    m_cargando = false;
    // The category box is free only for the set of all categories.
    const int fila = DBCboConjunto->currentIndex();
    // No set selected leaves the categories box editable. Otherwise the set's code decides: 0
    // enables the box, 5 disables it.
    bool libre = fila < 0;
    if (fila >= 0) {
        MyQConjuntos->locate(QStringLiteral("Id_Conjunto"), DBCboConjunto->currentData());
        libre = MyQConjuntos->fieldByName(QStringLiteral("CodConjunto")).asInteger() == 0;
    }
    DBEdtRubros->setEnabled(libre);
    // Called directly because toggled fires only on a change: loading false into a box that is
    // already unchecked sends no signal.
    AplicarAgrupamientos();
}

void TFrmListasDePreciosDatos::ConjuntoElegido(int fila)
{
    // locate does more than test: it moves MyQConjuntos to the chosen set, and the lines below
    // read that row.
    if (fila < 0
        || !MyQConjuntos->locate(QStringLiteral("Id_Conjunto"), DBCboConjunto->itemData(fila)))
        return;
    // The set's own categories replace whatever was typed, and for a set with a code other than 0
    // they cannot be edited afterwards.
    DBEdtRubros->setText(MyQConjuntos->fieldByName(QStringLiteral("ConjuntoRubros")).asString());
    DBEdtRubros->setEnabled(
        MyQConjuntos->fieldByName(QStringLiteral("CodConjunto")).asInteger() == 0);
}

void TFrmListasDePreciosDatos::PrecioElegido(int columna, int fila)
{
    // The column takes the type's name as its title, over what was typed.
    if (fila >= 0)
        DBEdtTituloCol[size_t(columna)]->setText(DBCboPrecio[size_t(columna)]->itemText(fila));
}

// Grouping by sets locks the set combo, and grouping by brands locks the brand filter. Only the
// enabled state changes: the values selected in them stay and are still saved by LeerControles.
void TFrmListasDePreciosDatos::AplicarAgrupamientos()
{
    DBCboConjunto->setEnabled(!DBChkAgrupaConj->isChecked());
    GrpMarca->setEnabled(!DBChkAgrupaMarca->isChecked());
}

void TFrmListasDePreciosDatos::LimpiarMarca()
{
    DBCboMarca->setCurrentIndex(-1);
    // The record's field is cleared as well as the combo, because the post below sends the record
    // and knows nothing of the controls.
    MyQListaPrecio->fieldByName(QStringLiteral("Id_Marca")).setValue(QVariant());
    // Posted at once, as the button promises; a new format is stored on acceptance.
    if (MyQListaPrecio->state() == platform::DatasetState::Edit) {
        try {
            // Values typed in other controls but not yet copied by LeerControles are not part of
            // this post. Cancelling the form later does not undo it.
            MyQListaPrecio->post();
            // Posting ends the edit state, so it is entered again for the fields LeerControles
            // will write.
            MyQListaPrecio->edit();
        } catch (const platform::DatabaseError &e) {
            MsjError(e.message());
        }
    }
}

bool TFrmListasDePreciosDatos::eventFilter(QObject *obj, QEvent *ev)
{
    // Checks the text only when the user leaves the box in a visible, fully loaded form, not while
    // it is being filled or hidden. The event is then passed on to the base class rather than
    // swallowed.
    if (obj == DBEdtRubros && ev->type() == QEvent::FocusOut && !m_cargando && isVisible()
        && !TextoRubrosValido(DBEdtRubros->text().trimmed())) {
        MsjError(kMsjRubros);
        DBEdtRubros->setFocus();
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

// Copies the controls to the record and checks the result. On false, error holds the text to show
// and nothing has been posted; the fields may already be changed, and the next attempt writes them
// again.
bool TFrmListasDePreciosDatos::LeerControles(QString &error)
{
    QString motivo;
    // Parsed before any field is touched, so a wrong surcharge leaves the record as it was. A
    // blank box counts as 0.
    const auto recargo = TImporte::ParseUsuario(
        DBEdtRecargo->text().trimmed().isEmpty() ? QStringLiteral("0") : DBEdtRecargo->text(),
        &motivo);
    if (!recargo || !recargo->CabeEn(8, 2)) {
        error = QStringLiteral("Recargo En Lista incorrecto: use hasta 8 enteros y 2 decimales.");
        DBEdtRecargo->setFocus();
        return false;
    }
    // The const reference does not prevent writing: Campo gives access to fields that can be set
    // through it.
    const platform::Dataset &lista = *MyQListaPrecio;
    auto flag
        = [&](const char *n, const QCheckBox *c) { Campo(lista, n).setAsBoolean(c->isChecked()); };
    Campo(lista, "Titulo").setAsString(DBEdtTitulo->text().trimmed());
    // With nothing selected the field keeps its value, so a stored currency that CargarListas no
    // longer offers is not wiped by saving. The price columns and the set follow the same rule.
    if (DBCboDivisa->currentIndex() >= 0)
        Campo(lista, "DivisaListado").setAsString(DBCboDivisa->currentData().toString());
    Campo(lista, "FuenteTamanio")
        .setAsInteger(DBCboFuente->currentIndex() >= 0 ? DBCboFuente->currentData().toInt() : 8);
    flag("IncluyeTitulos", DBChkIncluyeTitulos);
    for (int i = 0; i < 4; ++i) {
        QComboBox *c = DBCboPrecio[size_t(i)];
        if (c->currentIndex() >= 0)
            Campo(lista, QStringLiteral("Preciocol%1EqEnArticulos").arg(i + 1))
                .setAsString(c->currentData().toString());
        // Active flag and title are written whether or not a price is selected for the column.
        Campo(lista, QStringLiteral("Col%1Activa").arg(i + 1))
            .setAsBoolean(DBChkActiva[size_t(i)]->isChecked());
        Campo(lista, QStringLiteral("TituloCol%1").arg(i + 1))
            .setAsString(DBEdtTituloCol[size_t(i)]->text());
    }
    flag("ImprimeArtsConPrecioCero", DBChkPrecioCero);
    FijarImporteCampo(Campo(lista, "RecargoLista"), *recargo);
    Campo(lista, "DigitosSig").setAsInteger(DBSpnDigitos->value());
    flag("PreciosConIva", DBChkConIva);
    flag("PreciosConImpuestos", DBChkConImpuestos);
    flag("CodigoExtenso", DBChkCodigoExtenso);
    flag("EncuadraDetalle", DBChkEncuadra);
    Campo(lista, "MensajeInf1").setAsString(DBEdtMensaje1->text());
    Campo(lista, "MensajeInf2").setAsString(DBEdtMensaje2->text());
    flag("SoloOfertas", DBChkSoloOfertas);
    flag("EnfatizaOfertas", DBChkEnfatiza);
    if (DBCboConjunto->currentIndex() >= 0)
        Campo(lista, "Id_Conjunto").setAsInteger(DBCboConjunto->currentData().toLongLong());
    Campo(lista, "Rubros").setAsString(DBEdtRubros->text().trimmed());
    // Unlike the other combos, no selection here means "no brand" and is stored as null; otherwise
    // a cleared filter would come back on the next load.
    if (DBCboMarca->currentIndex() >= 0)
        Campo(lista, "Id_Marca").setAsInteger(DBCboMarca->currentData().toLongLong());
    else
        Campo(lista, "Id_Marca").setValue(QVariant());
    flag("ImprimeMarcas", DBChkImprimeMarcas);
    flag("AgrupaXConjYRubros", DBChkAgrupaConj);
    flag("AgrupaXMarca", DBChkAgrupaMarca);
    // Works on the record and not on the controls, so it must stay after the last field is
    // written. An empty text means the format is valid.
    error = ValidarFormatoLista(*MyQListaPrecio);
    return error.isEmpty();
}

// Returns true only once the record is stored. Both a failed check and a database error are shown
// to the user and give false.
bool TFrmListasDePreciosDatos::Validar()
{
    QString error;
    if (!LeerControles(error)) {
        MsjError(error);
        return false;
    }
    try {
        MyQListaPrecio->post();
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return false;
    }
    return true;
}

TModalResult EditarListaPrecios(bool nuevo, qint32 &id)
{
    // Lives until the function returns, so it covers the whole modal run.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmListasDePreciosDatos> f(PropietarioDialogo());
    // The format was not found: the form is never shown and the caller sees a plain cancel.
    if (!f->Preparar(nuevo, id))
        return QMessageBox::Cancel;
    const TModalResult r = f.Ejecutar();
    // id changes only on OK, when the record has been posted; after a cancel the caller keeps the
    // value it passed. f.get() is tested because the dialog may be gone once the modal run ends.
    if (r == QMessageBox::Ok && f.get())
        id = f->IdListaPrecio();
    return r;
}
