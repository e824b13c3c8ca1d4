#pragma once
// "Bases de Datos y Tablas": the technician's tool that creates company databases on the server
// and maintains them. Reached only through the start-up switch "/CREARDB"; the operations live
// in TBasesYTablas.

#include "session/basesytablas.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

class TfrmBasesYTablas : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBasesYTablas(QWidget *parent = nullptr);

    TBasesYTablas &Operaciones() { return m_ops; }

    // "Crear DataBase"
    QLineEdit *EdNombreDB;
    QCheckBox *ChkNoCreaKzTables;
    QPushButton *BtnCrear;
    // "Database a Utilizar"
    QComboBox *CmbBases;
    QPushButton *BtnBorrarDB;
    QPushButton *BtnVaciarTablas;
    QPushButton *BtnActualizarBase;
    QPushButton *BtnCrearUsuario;
    QPushButton *BtnEliminarUsuario;
    QPushButton *BtnScriptUsuario;
    QPushButton *BtnScriptUsuariosServer;
    // "Tabla Sistemas"
    QPushButton *BtnCrearProcedures;
    QPushButton *BtnCrearFunciones;
    QPushButton *BtnCrearTablas;
    // "Tabla Datos"
    QComboBox *CmbTablas;
    QPushButton *BtnCrearTabla;
    QPushButton *BtnImportarDatos;
    QPushButton *BtnBorraTxt;
    // "Backup DB"
    QComboBox *CmbCarpetaBackup;
    QPushButton *BtnBackup;
    QPushButton *BtnRestore;
    // "Otras Herramientas"
    QPushButton *BtnBajarTVQ;
    QPushButton *BtnBajarKzTables;
    // "Importar Archv. Mensajes Vur"
    QPushButton *BtnMsjEmpresas;
    QPushButton *BtnMsjArticulos;
    QPlainTextEdit *MemoMensaje;
    QLabel *LblCodigo;
    // "Exporta Vur"
    QPushButton *BtnExportaTodo;
    // Right-hand column
    QPushButton *BtnOptimizar;
    QPushButton *BtnCalcProxNro;
    QPushButton *BtnRegenerar;
    QPushButton *BtnCompletaCheques;
    QPushButton *BtnCompletaChqMySql;
    QPushButton *BtnPadronCUIT;
    QPushButton *BtnPadronARBA;
    QPushButton *BtnClaveInstalacion;

    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;
    QStatusBar *BarraEstado;
    QLabel *LblEstado;

    // Reloads the database lists, keeping the chosen database when it is still there.
    void RecargarBases();
    // The database an operation works on: the typed name, else the chosen one.
    QString BaseObjetivo() const;
    // The database chosen in the list (empty for "-- NINGUNA --").
    QString BaseElegida() const;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void ElegirBase(int indice);
    void ActualizarBotonesUsuario();
    void Crear();
    void CrearTablasSistemaYKz();
    void ScriptUsuario();
    void ScriptUsuariosServer();
    void ImportarDatos();
    void ImportarPadronCUIT();
    void MensajesVur(bool empresas);

    TBasesYTablas m_ops;
    bool m_cargando = false;
};

// Whether the session may use the tool: connected as the server's "root" or the supervisor.
bool PuedeUsarBasesYTablas();
// Opens the tool modally when the connected MySQL user is "root" or the supervisor; returns the
// modal result (0 when it was not shown).
int MostrarBasesYTablas();
