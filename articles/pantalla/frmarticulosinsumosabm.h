#pragma once
// "Composición de Insumos": the inputs of an article edited in a working copy of its own and
// saved in one step when the form closes (nested instances keep their rows apart).

#include "articles/articulos.h"
#include "articles/insumos/insumostrabajo.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>
#include <functional>
#include <memory>

class TFrmArticulosInsumosABM : public QDialog
{
    Q_OBJECT
public:
    TFrmArticulosInsumosABM(qint64 idArticulo, const QString &titulo, QWidget *owner = nullptr);

    TRArticulo A;
    QTableWidget *Grilla;
    QLabel *LblEstado;
    QTreeWidget *Arbol; // every level, in place of the list while shown
    QPushButton *BtnNuevo, *BtnEdita, *BtnElimina, *BtnArbol, *BtnSalir;
    // How the new input is chosen: the article browser (inputs only); 0 when cancelled.
    std::function<qint64()> ElegirInsumo;

    bool DoChange() const { return m_trabajo.modificado(); }
    void Refrescar();
    // "&Ver Arbol" / "Ocultar Arbol".
    void AlternarArbol();
    qint64 IdInsumoActual() const;

protected:
    void closeEvent(QCloseEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void CargarArbol();
    void Nuevo();
    void Edita();
    void Elimina();
    TTrabajoInsumos m_trabajo;
};

// The bill of materials of the article; 0 without showing anything for id 0.
int MostrarInsumosArticulo(const QString &titulo, quint8 modo, qint64 idArticulo);
