#pragma once
// "Administrar Conexiones": creates, edits and deletes the connection profiles of this
// installation. The server and port stay hidden behind a placeholder until Ctrl+Alt+F7 reveals
// them; only then can they be typed.

#include "foundation/frmdlgbase.h"
#include "session/conexiones.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

// Placeholder shown in the server edit while the server and port are hidden.
extern const QString TextoServidorOculto; // "Brindlecast CloudServer"

class TFrmConexionesABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmConexionesABM(QWidget *owner = nullptr);

    // Opens the profile file and lists the profiles; false (with the reason in Error()) when the
    // file cannot be opened.
    bool AbrirArchivoConexiones();
    QString Error() const { return m_archivo.Error(); }
    // The profile chosen on OK.
    qint32 IdConexionElegida() const { return m_idElegido; }

    QLineEdit *EdFiltro;
    QTableWidget *GrdConexiones;
    QLabel *LblSinConexiones;
    QPushButton *BtnNuevo;
    QPushButton *BtnEdita;
    QPushButton *BtnElimina;
    QPushButton *BtnTest;
    QTabWidget *PgcEdicion;
    QWidget *PnlEdicion;
    QLineEdit *EdConexion;
    QLabel *LblServidor;
    QLineEdit *EdServidor;
    QLabel *LblPuerto;
    QLineEdit *EdPuerto;
    QLineEdit *EdDB;
    QPushButton *BtnGuardar;
    QPushButton *BtnCancelarEdicion;

    void Nuevo();
    void Editar();
    // False when the values were refused (the message has been shown); the row stays pending.
    bool Guardar();
    void CancelarEdicion();
    void Eliminar();
    // Ctrl+Alt+F7: the server and port of the row become visible and editable.
    void RevelarServidor();
    bool EdicionPendiente() const { return m_estado != Estado::Navegando; }
    bool ServidorRevelado() const { return m_revelado; }

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    enum class Estado { Navegando, Insertando, Editando };

    void recargar(qint32 idSeleccionar);
    void llenarGrilla(qint32 idSeleccionar);
    int filaActual() const; // index in m_lista, -1 when none
    void alCambiarFila();
    void mostrarFilaActual();
    void ocultarServidor();
    void fijarEstado(Estado estado);
    bool hayCambios() const;
    bool guardar(bool alAceptar);

    TArchivoConexiones m_archivo;
    QList<TRConexion> m_todas; // the profiles of the prefix, in file order
    QList<TRConexion> m_lista; // the rows of the grid (the filtered ones)
    TRConexion m_edicion; // the row being written (server and port in clear)
    Estado m_estado = Estado::Navegando;
    bool m_revelado = false;
    qint32 m_idElegido = 0;
};

// Opens the editor. On OK returns Ok and the chosen profile's id; Cancel otherwise. When the
// profile file cannot be opened the editor is not shown, the reason is shown, and the result is
// NoButton (0). Without an owner the shared owner form is used.
TModalResult MostrarConexionesABM(qint32 &idConexion, QWidget *owner = nullptr);
