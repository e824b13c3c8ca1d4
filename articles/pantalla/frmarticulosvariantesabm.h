#pragma once
// "Articulos - Variantes": the variant groups of the entity and the items of each level.

#include "articles/variantes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmArticulosVariantesABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmArticulosVariantesABM(QWidget *owner = nullptr);

    QComboBox *CboGrupos; // "Grupo de Variantes :"
    QPushButton *BtnNuevoGrupo, *BtnEliminaGrupo;
    QTabBar *TabNiveles; // "Nivel 1" .. "Nivel 3"
    QTableWidget *GrdItems;
    QPushButton *BtnAgregarItem, *BtnEditar, *BtnEliminaItem, *BtnSalir;
    QWidget *PnlEdicion;
    QLineEdit *EdCodigo, *EdDescripcion, *EdObservacion;
    QPushButton *BtnAceptarItem, *BtnCancelarItem;

    qint64 IdGrupoActual() const;
    int NivelActual() const { return m_nivel; }

    void CargarGrupos(int indice = 0);
    void ElegirGrupo(int indice);
    void CargarItems();
    void NuevoGrupo();
    void EliminarGrupo();
    void AgregarItem();
    void EditarItem();
    void AceptarItem();
    void CancelarItem();
    void EliminarItem();

private:
    void RefrescarBotones();
    void MostrarEdicion(const TItemVariante &item);

    QVector<TGrupoVariantes> m_grupos;
    QVector<TItemVariante> m_items;
    TItemVariante m_edicion;
    int m_nivel = 1;
    bool m_cargando = false;
};

// Shows the form modally, Enter moving between fields while it is open.
void MostrarVariantesArticulos();
