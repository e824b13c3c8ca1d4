#include "session/frmtasasiva.h"

#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"
#include "session/enlacecampos.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A percentage of a rate: 0 to 100 with at most two decimals (DECIMAL(5,2)).
bool leerPorcentaje(const QString &texto, QString &normalizado)
{
    if (!LeerDecimal(texto, 3, 2, normalizado))
        return false;
    const qsizetype punto = normalizado.indexOf(u'.');
    const int entero = (punto < 0 ? normalizado : normalizado.left(punto)).toInt();
    return entero < 100 || normalizado == QLatin1String("100");
}

} // namespace

TFrmTasasIVA::TFrmTasasIVA(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Tasas de I.V.A. de Sistema"), false)
{
    setObjectName(QStringLiteral("FrmTasasIVA"));
    MyQTasasIVA = new platform::Query(DtMod ? DtMod->MyConnection : nullptr, this);
    MyQTasasIVA->setObjectName(QStringLiteral("MyQTasasIVA"));
    MyQTasasIVA->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM TasasIva"),
        QStringLiteral("WHERE (Id_Entidad = :IdEnt)") });
    // The table has no primary key: a rate is its entity and its id.
    MyQTasasIVA->setKeyFields(QStringLiteral("Id_Entidad;Id_TasaIVA"));

    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    for (int i = 0; i < CantidadTasas; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("JvValTasa") + QString::number(i + 1));
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(7);
        connect(e, &QLineEdit::textEdited, this, [this] { Modifico = true; });
        JvValTasa[size_t(i)] = e;
        form->addRow(QStringLiteral("Tasa IVA ") + QString::number(i + 1), e);
    }
    raiz->addLayout(form);
    raiz->addLayout(FilaBotones());
}

TFrmTasasIVA::~TFrmTasasIVA() = default;

QLineEdit *TFrmTasasIVA::caja(quint64 idTasa) const
{
    return findChild<QLineEdit *>(QStringLiteral("JvValTasa") + QString::number(idTasa));
}

void TFrmTasasIVA::Abrir(qint64 idEntidad)
{
    Modifico = false;
    MyQTasasIVA->paramByName(QStringLiteral("IdEnt")).setAsInteger(idEntidad);
    MyQTasasIVA->open();
    for (MyQTasasIVA->first(); !MyQTasasIVA->eof(); MyQTasasIVA->next()) {
        QLineEdit *e
            = caja(quint64(MyQTasasIVA->fieldByName(QStringLiteral("Id_TasaIVA")).asInteger()));
        if (!e)
            continue;
        e->setText(
            MostrarDecimal(MyQTasasIVA->fieldByName(QStringLiteral("PorcIVA")).asDecimal(), 2));
        e->setEnabled(MyQTasasIVA->fieldByName(QStringLiteral("Activo")).asBoolean());
    }
    MyQTasasIVA->first();
}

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
        QString n;
        if (!e || leerPorcentaje(e->text(), n))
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
    if (!Modifico || !MyQTasasIVA->isActive() || !DtMod)
        return;
    TTransaccion transaccion;
    if (!transaccion.abierta())
        throw platform::DatabaseError(transaccion.ultimoError());
    try {
        for (MyQTasasIVA->first(); !MyQTasasIVA->eof(); MyQTasasIVA->next()) {
            QLineEdit *e
                = caja(quint64(MyQTasasIVA->fieldByName(QStringLiteral("Id_TasaIVA")).asInteger()));
            QString n;
            if (!e || !leerPorcentaje(e->text(), n))
                continue;
            platform::Field &porc = MyQTasasIVA->fieldByName(QStringLiteral("PorcIVA"));
            if (NormalizarDecimal(porc.asDecimal()) == n)
                continue;
            MyQTasasIVA->edit();
            porc.setAsDecimal(n);
            MyQTasasIVA->post();
        }
        if (!transaccion.confirmar())
            throw platform::DatabaseError(transaccion.ultimoError());
    } catch (...) {
        if (MyQTasasIVA->isEditing())
            MyQTasasIVA->cancel();
        throw;
    }
}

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
