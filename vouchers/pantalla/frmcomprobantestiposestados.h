#pragma once
// "Tipo de Comprobantes y Estados": the filter many reports and batch jobs ask for, a set of
// voucher types (quick groups: sales, purchases, withholdings, payments, collections, internal,
// all) and a set of states possible for the highlighted type; or only states.

#include "foundation/frmdlgbase.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmComprobantesTiposEstados : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmComprobantesTiposEstados(QWidget *owner, const SetOfByte &tipos, const SetOfByte &estados,
        bool verTipos, bool verEstados, bool variosTipos);

    QGroupBox *GroupBoxTiposComprobantes;
    QListWidget *DBGridTipos;
    // Control kinds in the cx/Jv/dx names: ChkBx check boxes.
    QCheckBox *cxChkBxAllTypes;
    QGroupBox *GroupBoxGruposComprobantes;
    QRadioButton *RdBtnDeVentas;
    QRadioButton *RdBtnDeCompras;
    QRadioButton *RdBtnDeCobros;
    QRadioButton *RdBtnDePagos;
    QRadioButton *RdBtnRetenciones;
    QRadioButton *RdBtnInternos;
    QRadioButton *RdBtnTodos;
    QGroupBox *GrpBoxEstadosPosibles;
    QListWidget *DBGridEstados;
    QCheckBox *cxChkBxAllEstados;

    SetOfByte STC;

    // Lists the types of a group's set; nothing when the set is empty.
    void AplicarGrupo(QRadioButton *boton);
    SetOfByte TiposElegidos() const;
    SetOfByte EstadosElegidos() const;

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void ListarTipos(const SetOfByte &tipos);
    void ListarEstadosDelTipo();
    SetOfByte conjunto(const QRadioButton *boton) const;

    bool m_verTipos;
    bool m_verEstados;
    bool m_soloEstados;
    bool m_mostrado = false;
};

// Types and states in and out (empty types: all types; an empty states result: all states). With
// Cancel both sets come back unchanged.
TModalResult SeleccionarTiposEstadosComprobantes(
    SetOfByte &tipos, SetOfByte &estados, bool verTipos, bool verEstados, bool variosTipos);
