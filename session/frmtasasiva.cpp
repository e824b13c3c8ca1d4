/*
 * Shows the VAT percentages of one entity in seven fixed boxes and writes the changed ones back in
 * one transaction. Abrir loads the rows and matches each to a box through its rate id; Validar
 * checks the boxes that have a row, and Grabar goes through the rows again and posts the values
 * that differ. Grabar passes over text it cannot read, so it counts on Validar having accepted the
 * form first. Modifico, set by typing, decides whether Grabar does anything.
 */
#include "session/frmtasasiva.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/enlacecampos.h"
#include "foundation/importe.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A percentage of a rate: 0 to 100 with at most two decimals (DECIMAL(5,2)).
std::optional<TImporte> leerPorcentaje(const QString &texto)
{
    // Text that is unreadable, negative, too long in digits or above 100 gives nullopt, which
    // keeps an unusable box apart from one that says 0.
    const std::optional<TImporte> v = TImporte::ParseUsuario(texto);
    if (!v || v->EsNegativo() || !v->CabeEn(3, 2) || *v > TImporte(100))
        return std::nullopt;
    return v;
}

// "Tasa IVA 5 - IVA 21%": the box's caption and, when the rate exists, what it is.
QString leyenda(int idTasa, const QString &descripcion)
{
    const QString caja = QStringLiteral("Tasa IVA ") + QString::number(idTasa);
    return descripcion.trimmed().isEmpty() ? caja
                                           : caja + QStringLiteral(" - ") + descripcion.trimmed();
}

} // namespace

TFrmTasasIVA::TFrmTasasIVA(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Tasas de I.V.A. de Sistema"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmTasasIVA");
    MyQTasasIVA = CrearConsultaDtMod(this, "MyQTasasIVA");
    MyQTasasIVA->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM TasasIva"),
        QStringLiteral("WHERE (Id_Entidad = :IdEnt)") });
    // The table has no primary key: a rate is its entity and its id.
    MyQTasasIVA->setKeyFields(QStringLiteral("Id_Entidad;Id_TasaIVA"));

    auto *form = new QFormLayout;
    for (int i = 0; i < CantidadTasas; ++i) {
        auto *e = new QLineEdit(this);
        // caja finds the boxes by this name, so it must stay "JvValTasa" plus the rate id. Ids
        // start at 1 and the arrays at 0: rate 5 is "JvValTasa5" and sits in JvValTasa[4].
        e->setObjectName(QStringLiteral("JvValTasa") + QString::number(i + 1));
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(7);
        // textEdited is emitted for the user's typing and not for setText, so filling the boxes in
        // Abrir does not mark the form as modified.
        connect(e, &QLineEdit::textEdited, this, [this] { Modifico = true; });
        JvValTasa[size_t(i)] = e;
        auto *etiqueta = new QLabel(leyenda(i + 1, QString()), this);
        etiqueta->setObjectName(QStringLiteral("LblTasa") + QString::number(i + 1));
        etiqueta->setBuddy(e);
        LblTasa[size_t(i)] = etiqueta;
        form->addRow(etiqueta, e);
    }
    raiz->addLayout(form);
    raiz->addLayout(FilaBotones());
}

TFrmTasasIVA::~TFrmTasasIVA() = default;

QLineEdit *TFrmTasasIVA::caja(quint64 idTasa) const
{
    // Null for an id without a box, such as 0 or 8. A negative id turns into a huge unsigned
    // number and finds nothing either.
    return findChild<QLineEdit *>(QStringLiteral("JvValTasa") + QString::number(idTasa));
}

void TFrmTasasIVA::Abrir(qint64 idEntidad)
{
    Modifico = false;
    MyQTasasIVA->paramByName(QStringLiteral("IdEnt")).setAsInteger(idEntidad);
    MyQTasasIVA->open();
    // A box without its row has nothing to store into: it stays disabled, so that nothing typed
    // there is lost silently.
    for (int i = 0; i < CantidadTasas; ++i) {
        QLineEdit *e = JvValTasa[size_t(i)];
        e->clear();
        e->setEnabled(false);
        e->setToolTip(QStringLiteral("Esta tasa no existe en la tabla de tasas de I.V.A."));
        LblTasa[size_t(i)]->setText(leyenda(i + 1, QString()));
    }
    for (MyQTasasIVA->first(); !MyQTasasIVA->eof(); MyQTasasIVA->next()) {
        const qint64 id = MyQTasasIVA->fieldByName(QStringLiteral("Id_TasaIVA")).asInteger();
        QLineEdit *e = caja(quint64(id));
        // Rates beyond the seven boxes are passed over. This test also protects the label lookup
        // below, where `id - 1` is used as an array index.
        if (!e)
            continue;
        LblTasa[size_t(id - 1)]->setText(
            leyenda(int(id), MyQTasasIVA->fieldByName(QStringLiteral("Descripcion")).asString()));
        e->setText(
            ImporteCampo(MyQTasasIVA->fieldByName(QStringLiteral("PorcIVA"))).toStringSistema(2));
        // An inactive rate shows its percentage but cannot be edited.
        e->setEnabled(MyQTasasIVA->fieldByName(QStringLiteral("Activo")).asBoolean());
        e->setToolTip(QString());
    }
    MyQTasasIVA->first();
}

// Walks the rows rather than the boxes, so a box without a rate cannot block the form. It reads
// through valueAt, which takes the row number and leaves the current row alone. The first bad box
// stops the check and gets the focus with its text selected.
bool TFrmTasasIVA::Validar()
{
    if (!MyQTasasIVA->isActive())
        return true;
    for (int i = 0; i < MyQTasasIVA->recordCount(); ++i) {
        const quint64 id
            = MyQTasasIVA->valueAt(
                             i, MyQTasasIVA->fieldByName(QStringLiteral("Id_TasaIVA")).index())
                  .toULongLong();
        QLineEdit *e = caja(id);
        if (!e || leerPorcentaje(e->text()))
            continue;
        MsjInformacion(QStringLiteral("El valor de \"Tasa IVA %1\" no es válido: escriba un "
                                      "porcentaje de 0 a 100 con hasta 2 decimales.")
                           .arg(id));
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        return false;
    }
    return true;
}

void TFrmTasasIVA::Grabar()
{
    // With nothing typed, accepting the form does not even open a transaction.
    if (!Modifico || !MyQTasasIVA->isActive() || !DtMod)
        return;
    TTransaccion transaccion;
    if (!transaccion.abierta())
        throw platform::DatabaseError(transaccion.ultimoError());
    try {
        for (MyQTasasIVA->first(); !MyQTasasIVA->eof(); MyQTasasIVA->next()) {
            QLineEdit *e
                = caja(quint64(MyQTasasIVA->fieldByName(QStringLiteral("Id_TasaIVA")).asInteger()));
            // A row without a box, or whose text cannot be read, keeps its stored value.
            const std::optional<TImporte> n = e ? leerPorcentaje(e->text()) : std::nullopt;
            if (!n)
                continue;
            platform::Field &porc = MyQTasasIVA->fieldByName(QStringLiteral("PorcIVA"));
            // Amounts are compared rather than texts, so rows whose percentage did not change are
            // not posted.
            if (ImporteCampo(porc) == *n)
                continue;
            MyQTasasIVA->edit();
            FijarImporteCampo(porc, *n);
            MyQTasasIVA->post();
        }
        // A failed confirmation is thrown from inside the try block, so it goes through the same
        // clean-up as a failed post.
        if (!transaccion.confirmar())
            throw platform::DatabaseError(transaccion.ultimoError());
    } catch (...) {
        // Takes the query out of edit mode before the error travels on. The transaction is left
        // unconfirmed as the exception leaves the method.
        if (MyQTasasIVA->isEditing())
            MyQTasasIVA->cancel();
        throw;
    }
}

// Database errors from Abrir or Grabar are not caught here; they reach the caller.
void MostrarTasasIVA()
{
    if (!DtMod)
        return;
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmTasasIVA> frm(PropietarioDialogo());
    frm->Abrir(GetIdEntidad());
    // Only an accepted form stores the rates; Cancel keeps them as they were.
    if (frm.Ejecutar() == QMessageBox::Ok && frm.get())
        frm->Grabar();
}
