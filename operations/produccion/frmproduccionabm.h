#pragma once
// The production order editor: a new order for stock or for a customer order, or a stored one,
// edited in the per-connection workspace (see produccion.h) and written back only by
// "&Guardar"; a stored order's articles are confirmed here, and the order finished.

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
namespace platform {
class DataGrid;
class Query;
} // namespace platform

class TFrmProduccionABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProduccionABM(QWidget *padre = nullptr);
    ~TFrmProduccionABM() override;

    static constexpr int kModoNuevo = 3;
    static constexpr int kModoGuardado = 2;

    int Modo = kModoNuevo;
    qint64 IdProduccion = 0;
    // Unsaved changes; "&Guardar" is enabled exactly while it is set.
    bool AMod = false;

    platform::Query *MyQProduccion, *MyQProArts, *MyQInsumos, *MyQTareas, *MyQCif;
    QGroupBox *GrpDetalles;
    QLabel *LblNro, *LblDescripcion, *LblEstado, *LblPedido, *LblDeposito, *LblResponsable;
    QLabel *LblTotalInsumos;
    QComboBox *CboFinalidad;
    QWidget *PnlPedido, *PnlDepositoResponsable, *PnlBotonesArts;
    QPushButton *BtnPedido, *BtnDeposito, *BtnResponsable;
    platform::DataGrid *GrillaArts, *GrillaInsumos, *GrillaTareas, *GrillaCif;
    QPushButton *BtnAgregar, *BtnEdita, *BtnElimina, *BtnArriba, *BtnAbajo;
    QPushButton *BtnConfirmar, *BtnConfirmarTodos, *BtnRefrescar;
    QTabWidget *Pestanas;
    QPushButton *BtnGuardar, *BtnImprimir, *BtnFinalizar, *BtnSalir;

    // Builds the workspace for IdProduccion (0: a new order) and shows it; false, after a
    // message, when the workspace could not be made.
    bool Abrir();
    // The article buttons.
    void Agregar();
    void EditarCantidad();
    void EliminarArticulo();
    void Mover(bool arriba);
    void RefrescarInsumos();
    // The customer order, deposit and responsible pickers.
    void ElegirPedido();
    void ElegirDeposito();
    void ElegirResponsable();
    // Saves the workspace; a new order becomes stored (Modo 2). The editor shows the stored rows
    // again.
    bool Guardar();
    void Imprimir();
    void Confirmar();
    void ConfirmarTodos();
    void Finalizar();
    // The article of the current row (0: none).
    qint64 ArticuloActual() const;

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void marcar();
    // The workspace's queries again, on the same article when it is still listed.
    void refrescar(qint64 articulo = 0);
    // The action on the current row's article; when it goes ahead, the workspace is marked
    // changed and shown again on that article.
    void sobreArticulo(const std::function<bool(qint64)> &accion);
    void mostrarInsumos();
    void mostrar();
    void cambioFinalidad();
    // The id in that header column, offered to the hook's picker and written back when chosen.
    void elegirEnCabecera(const char *columna, const QString &titulo,
        bool (*elegir)(const QString &titulo, qint64 &id));

    bool m_cargando = false;
};

// The editor with that caption on the order (0: a new one; a saved new order leaves its id
// there); its modal result.
int EditarProduccion(const QString &titulo, qint64 &idProduccion);
