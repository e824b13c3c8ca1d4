-- Usuarios del sistema, sus vínculos con entidades, sucursales y puntos de venta, sus permisos y
-- el registro de actividad.
DROP TABLE IF EXISTS Usuarios;
DROP TABLE IF EXISTS UsuariosSucursales;
DROP TABLE IF EXISTS UsuariosEntidades;
DROP TABLE IF EXISTS UsuariosPuntosDeVentasDenegados;
DROP TABLE IF EXISTS UsuariosSheduler;
DROP TABLE IF EXISTS UsuariosPermisos;
DROP TABLE IF EXISTS UsuariosALists;
DROP TABLE IF EXISTS UsuariosAListsEspeciales;
DROP TABLE IF EXISTS UsuariosLog;

CREATE TABLE Usuarios (
  Id_Usuario INT NOT NULL AUTO_INCREMENT,
  FechaAlta DATETIME DEFAULT NULL,
  Usuario VARCHAR(60),
  Nombre VARCHAR(60),
  PassW VARCHAR(128),
  Id_Perfil TINYINT DEFAULT NULL,
  Id_EmpVendedor BIGINT DEFAULT NULL,
  FiltraSisXVendedor BOOLEAN NOT NULL DEFAULT FALSE,
  FiltraSisXEntActiva BOOLEAN NOT NULL DEFAULT TRUE,
  FiltraSisXSucActiva BOOLEAN NOT NULL DEFAULT TRUE,
  LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  Estado TINYINT NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_Usuario),
  KEY Inx2 (Usuario),
  KEY Inx3 (Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE UsuariosSucursales (
  Id_UsrSuc INT NOT NULL AUTO_INCREMENT,
  FechaAlta DATETIME,
  Id_Usuario INT,
  Id_Sucursal SMALLINT,
  LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  Estado TINYINT NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_UsrSuc),
  KEY Inx2 (Id_Usuario, Id_Sucursal, Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE UsuariosEntidades (
  Id_UsrEnt INT NOT NULL AUTO_INCREMENT,
  FechaAlta DATETIME,
  Id_Usuario INT,
  Id_Entidad BIGINT(20),
  LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  Estado TINYINT NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_UsrEnt),
  KEY Inx2 (Id_Usuario, Id_Entidad, Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE UsuariosPuntosDeVentasDenegados (
  Id_UsrPtoVtaDen INT NOT NULL AUTO_INCREMENT,
  FechaAlta DATETIME,
  Id_Usuario INT,
  Id_PtoVta BIGINT(20),
  LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  Estado TINYINT NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_UsrPtoVtaDen),
  KEY Inx2 (Id_Usuario, Id_PtoVta, Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE UsuariosSheduler (
  Id_UsrShe INT NOT NULL AUTO_INCREMENT,
  FechaAlta TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  Id_Usuario INT,
  Usuario VARCHAR(60),
  Host VARCHAR(120),
  UsaHorario BOOLEAN NOT NULL DEFAULT FALSE,
  Lunes BOOLEAN NOT NULL DEFAULT TRUE,
  Martes BOOLEAN NOT NULL DEFAULT TRUE,
  Miercoles BOOLEAN NOT NULL DEFAULT TRUE,
  Jueves BOOLEAN NOT NULL DEFAULT TRUE,
  Viernes BOOLEAN NOT NULL DEFAULT TRUE,
  Sabado BOOLEAN NOT NULL DEFAULT TRUE,
  Domingo BOOLEAN NOT NULL DEFAULT TRUE,
  HorarioDesde TIME NOT NULL DEFAULT '09:00:00',
  HorarioHasta TIME NOT NULL DEFAULT '18:00:00',
  Estado TINYINT NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_UsrShe),
  KEY Inx2 (Id_Usuario),
  KEY Inx3 (Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE UsuariosPermisos (
  Id_UsuarioPermiso INT NOT NULL AUTO_INCREMENT,
  FechaAlta TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  Id_Usuario INT,
  Usuario VARCHAR(60),
  Id_Permiso INT,
  Valor VARCHAR(120),
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_UsuarioPermiso),
  KEY Inx2 (Usuario),
  KEY Inx3 (Id_Permiso),
  KEY Inx4 (Estado),
  KEY Inx5 (Id_Usuario, Id_Permiso, Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE UsuariosALists (
  Id_UsuarioALists INT NOT NULL AUTO_INCREMENT,
  FechaAlta TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  Id_Usuario INT NOT NULL,
  Usuario VARCHAR(60),
  Id_AList INT,
  ActionListName VARCHAR(100),
  Activo BOOLEAN NOT NULL DEFAULT TRUE,
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_UsuarioALists),
  KEY Inx2 (Usuario),
  KEY Inx3 (Id_AList),
  KEY Inx4 (Estado),
  KEY Inx5 (Id_Usuario, Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE UsuariosAListsEspeciales (
  Id_UsuarioAListsEspeciales INT NOT NULL AUTO_INCREMENT,
  FechaAlta TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  Id_Usuario INT NOT NULL,
  Usuario VARCHAR(60),
  Id_AListEsp INT,
  ActionListEspName VARCHAR(100),
  Activo BOOLEAN NOT NULL DEFAULT TRUE,
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_UsuarioAListsEspeciales),
  KEY Inx2 (Id_Usuario),
  KEY Inx4 (Id_AListEsp),
  KEY Inx5 (Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE UsuariosLog (
  Id_UsuarioLog INT NOT NULL AUTO_INCREMENT,
  FechaAlta TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  Id_Usuario INT,
  Accion VARCHAR(80),
  Tabla VARCHAR(30),
  Id_KeyTabla BIGINT,
  EstadoTabla TINYINT,
  PRIMARY KEY (Id_UsuarioLog),
  KEY Inx2 (Id_Usuario, Accion, EstadoTabla)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- #incluir routines/Usuarios.sql
