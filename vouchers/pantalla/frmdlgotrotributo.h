#pragma once
// What the perception and non-taxed concept dialogs share: one other-tax row built in memory
// from a tax of kztables.TiposTributos, a concept, a percentage of the caller's taxable base and
// the amount, which the percentage proposes and the user may type over.

#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "vouchers/registroscomprobantes.h"

class TEditImporte;

class TFrmDlgOtroTributo : public TFrmDlgBase
{
    Q_OBJECT
public:
    // gravados: the taxes with EsGravado (perceptions) or those without (non-taxed concepts).
    TFrmDlgOtroTributo(QWidget *owner, const QString &caption, bool gravados);

    QComboBox *CmbTributo; // "Tributo :", by description; nothing chosen at first
    TEditImporte *EdtPorc; // "Porc. % :", 0 to 100
    QLineEdit *EdtConcepto; // "Concepto :"
    TEditImporte *EdtBaseImp; // "Base Imponible :", read-only
    TEditImporte *EdtImporte; // "Importe :"

    // A new row on the record's taxable base.
    void Cargar(const TROtrosTributos &registro);
    // The row into the record: type 1, tax and its group, agent 0, province, concept, percentage,
    // base and amount; the record's other fields stay.
    void Leer(TROtrosTributos &registro) const;

    quint8 IdTributo() const;
    quint16 IdGrupoAFIP() const;
    QString DescripcionTributo() const;

protected:
    // The concept a chosen tax proposes.
    virtual void TributoElegido();
    virtual quint8 IdProvincia() const { return 0; }
    bool Validar() override;

    QFormLayout *Campos;

private:
    void SalirPorc();

    bool m_porcTecleado = false;
};

// The entry routine of both dialogs: the row is built on the record's base and copied into the
// record on OK; Cancel leaves the record as it was. An empty caption keeps the dialog's own.
template <class T> TModalResult PedirOtroTributo(const QString &titulo, TROtrosTributos &registro)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<T> dlg(PropietarioDialogo());
    PrepararFormArticulos(dlg.get());
    if (!titulo.isEmpty())
        dlg->setWindowTitle(titulo);
    dlg->Cargar(registro);
    const TModalResult r = dlg.Ejecutar();
    if (r == QMessageBox::Ok && dlg.get())
        dlg->Leer(registro);
    return r;
}
