-- Expedición: cada factura o remito que se guarda con el módulo en uso tiene una fila que recorre
-- los estados configurados; cada paso queda en el historial con su comienzo, su fin, el usuario,
-- las tareas hechas y sus imágenes. ExpedicionEstados trae una secuencia activa por defecto cuyo
-- primer estado es el 10 (en el que las facturas pueden aunarse en un remito).
-- Id_EstadoExpActual repite el estado de la última fila pendiente (5) del historial, 0 sin ninguna:
-- se escribe en la misma unidad que cada cambio de estado, y el tablero lee por él en su orden.
DROP TABLE IF EXISTS `ExpedicionComprobantes`;
DROP TABLE IF EXISTS `ExpedicionComprobantesEstadosExp`;
DROP TABLE IF EXISTS `ExpedicionComprobantesEstadosExp_Imagenes`;
DROP TABLE IF EXISTS `ExpedicionEstados`;
CREATE TABLE `ExpedicionComprobantes` (
  `Id_ExpComp` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT UNSIGNED DEFAULT NULL,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `FechaHoraAlta` DATETIME DEFAULT NULL,
  `Id_EmpTransporte` INT DEFAULT 0,
  `Expreso` VARCHAR(80) DEFAULT NULL,
  `Id_Usuario` INT DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 5,
  `Id_EstadoExpActual` TINYINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`Id_ExpComp`),
  KEY `Inx2` (`Id_Comprobante`),
  KEY `Inx3` (`Id_Entidad`, `Estado`),
  KEY `Inx4` (`Id_EstadoExpActual`, `Id_Entidad`, `FechaHoraAlta`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `ExpedicionComprobantesEstadosExp` (
  `Id_ExpCompEstados` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_ExpComp` BIGINT DEFAULT NULL,
  `Id_EstadoExp` TINYINT UNSIGNED DEFAULT NULL,
  `FechaHoraAlta` DATETIME DEFAULT NULL,
  `FechaHoraFin` DATETIME DEFAULT NULL,
  `Id_EmpEmpleado` BIGINT DEFAULT NULL,
  `Id_EmpResponsable` BIGINT DEFAULT NULL,
  `ChkImagenes` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkScanDocumentoExpreso` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkBultos` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkEtiqueta` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkZunchos` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkGuiaTransporte` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkEmpleado` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkResponsable` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkPeso` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkFilm` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkReparto` BOOLEAN NOT NULL DEFAULT FALSE,
  `Id_Reparto` BIGINT DEFAULT NULL,
  `Bultos` INT DEFAULT NULL,
  `Id_EmpRetira` BIGINT DEFAULT NULL,
  `Comentario` LONGTEXT,
  `Id_Usuario` SMALLINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 5,
  PRIMARY KEY (`Id_ExpCompEstados`),
  KEY `Inx2` (`Id_ExpComp`, `Estado`),
  KEY `Inx3` (`Id_EstadoExp`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `ExpedicionComprobantesEstadosExp_Imagenes` (
  `Id_ExpCompEstImg` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_ExpCompEstados` BIGINT DEFAULT NULL,
  `EsDocumento` BOOLEAN NOT NULL DEFAULT FALSE,
  `FileName` VARCHAR(80) DEFAULT NULL,
  `FileNameServer` VARCHAR(180) DEFAULT NULL,
  `FileBin` LONGBLOB,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Id_Usuario` INT DEFAULT NULL,
  `Estado` SMALLINT DEFAULT 20,
  PRIMARY KEY (`Id_ExpCompEstImg`),
  KEY `Inx2` (`Id_ExpCompEstados`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `ExpedicionEstados` (
  `Id_EstadoExp` TINYINT UNSIGNED NOT NULL,
  `EstadoExp` VARCHAR(60) DEFAULT NULL,
  `Secuencia` TINYINT UNSIGNED DEFAULT NULL,
  `UsaImagenes` BOOLEAN NOT NULL DEFAULT FALSE,
  `UsaScanDocumento` BOOLEAN NOT NULL DEFAULT FALSE,
  `UsaBultos` BOOLEAN NOT NULL DEFAULT FALSE,
  `UsaEtiqueta` BOOLEAN NOT NULL DEFAULT FALSE,
  `UsaZunchos` BOOLEAN NOT NULL DEFAULT FALSE,
  `UsaGuiaTransporte` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkEmpleado` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkResponsable` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkPeso` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkFilm` BOOLEAN NOT NULL DEFAULT FALSE,
  `ChkReparto` BOOLEAN NOT NULL DEFAULT FALSE,
  `PermiteRetirarPorCliente` BOOLEAN NOT NULL DEFAULT FALSE,
  `PermiteVolverAlEstadoAnterior` BOOLEAN NOT NULL DEFAULT FALSE,
  `EnviarMailAlConfirmar` BOOLEAN NOT NULL DEFAULT FALSE,
  `Id_CuentaMailEnvio` SMALLINT DEFAULT NULL,
  `Activo` BOOLEAN NOT NULL DEFAULT TRUE,
  PRIMARY KEY (`Id_EstadoExp`),
  KEY `Inx2` (`Activo`, `Secuencia`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO `ExpedicionEstados` (`Id_EstadoExp`, `EstadoExp`, `Secuencia`, `UsaImagenes`,
  `UsaBultos`, `UsaEtiqueta`, `UsaGuiaTransporte`, `PermiteRetirarPorCliente`, `Activo`) VALUES
  (10, 'Pendiente de preparación', 1, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE),
  (20, 'En preparación', 2, TRUE, FALSE, FALSE, FALSE, FALSE, TRUE),
  (30, 'Embalado', 3, FALSE, TRUE, TRUE, FALSE, TRUE, TRUE),
  (40, 'Despachado', 4, FALSE, FALSE, FALSE, TRUE, TRUE, TRUE),
  (50, 'Retirado', 5, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE);

-- Funciones de los estados de expedición
-- #incluir routines/Expedicion.sql
