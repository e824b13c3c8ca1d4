#pragma once
// "Expedición": the warehouse's work list. The vouchers standing in one chosen state, filtered by
// carrier and customer; from it the user works on a voucher's state, undoes a step, opens the
// voucher, and in the first state joins invoices of one customer into one delivery note.

#include "foundation/frmdlgsalida.h"
#include "platform/datagridfwd.h"

#include <QDateTime>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class TTemporizador;

class TFrmExpedicionPpal : public TFrmDlgSalida
{
    Q_OBJECT
public:
    explicit TFrmExpedicionPpal(QWidget *owner = nullptr);
    ~TFrmExpedicionPpal() override;

    platform::Query *MyQExpedicion;
    platform::DataGrid *Grilla;
    QComboBox *CboEstado;
    QComboBox *CboExpreso;
    QLineEdit *EdtFiltroEmpresa;
    QPushButton *BtnBuscarEmpresa, *BtnLimpiarEmpresa;
    QLineEdit *EdtEmpresa;
    QLineEdit *EdtTiempoEnEstado;
    QPushButton *BtnEditar, *BtnElimina, *BtnAunar, *BtnConsultar;
    std::unique_ptr<TTemporizador> TimerCur;

    // The server clock, taken at opening and advanced by the timer.
    QDateTime DTServer;
    qint64 FiltIdEmp = 0;

    void Preparar();
    // The list of the state; the carrier and customer filters apply.
    void ConsultarExpedicion(quint8 estado);
    // The state chosen in the chooser, and the one the list shows.
    quint8 EstadoElegido() const;
    quint8 EstadoListado() const { return m_estadoListado; }
    qint64 IdExpCompActual() const;
    qint32 IdComprobanteActual() const;

    void Editar();
    void Elimina();
    void Aunar();
    void ElegirEmpresa();
    void LimpiarEmpresa();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void MostrarDetalle();
    void MostrarTiempo();
    void EstadoElegidoCambiado();
    quint8 m_estadoListado = 0;
    QDateTime m_desdeEstado; // when the current row's state began
};

// Opens the board on the first state.
void MostrarExpedicion();
