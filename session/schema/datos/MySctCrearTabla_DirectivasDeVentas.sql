-- Directivas de ventas: clases de directiva, directivas y sus listas de empresas, vendedores, artículos y puntos de venta
DROP TABLE IF EXISTS `DirectivasDeVentasParametros`;
DROP TABLE IF EXISTS `DirectivasDeVentas`;
DROP TABLE IF EXISTS `DirectivasDeVentasEmpresas`;
DROP TABLE IF EXISTS `DirectivasDeVentasVendedores`;
DROP TABLE IF EXISTS `DirectivasDeVentasArticulos`;
DROP TABLE IF EXISTS `DirectivasDeVentasPtosVtas`;
CREATE TABLE `DirectivasDeVentasParametros` (
  `Id_DirectVenParam` TINYINT UNSIGNED NOT NULL,
  `Parametro` VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  UNIQUE KEY `Inx1` (`Id_DirectVenParam`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO `DirectivasDeVentasParametros` (`Id_DirectVenParam`, `Parametro`) VALUES
  (0, 'Sin Parametro'),
  (1, 'Hasta superar el Importe'),
  (2, 'Hasta superar la Cantidad'),
  (3, 'Saldo de Cta.Cte Supererior a'),
  (4, 'Hasta un Stock mínimo de '),
  (5, 'Hasta superar el Importe de IVA'),
  (6, 'Denegar Descuentos');

CREATE TABLE `DirectivasDeVentas` (
  `Id_Directiva` INT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT(20) DEFAULT NULL,
  `FechaHoraAlta` DATETIME DEFAULT NULL,
  `Nombre` VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `AplicaATodosArt` BOOLEAN DEFAULT TRUE,
  `FiltraPorRubros` BOOLEAN DEFAULT FALSE,
  `AplicaATodosEmp` BOOLEAN DEFAULT TRUE,
  `AplicaATodosVendedor` BOOLEAN DEFAULT TRUE,
  `AplicaATodosPtosVts` BOOLEAN DEFAULT TRUE,
  `Id_Plazo` TINYINT UNSIGNED DEFAULT 0,
  `Id_DirectVenParam` TINYINT UNSIGNED DEFAULT 0,
  `ValorVariant` VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Observacion` MEDIUMTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Usuario` VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Directiva`),
  KEY `Inx1` (`Estado`, `Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;

CREATE TABLE `DirectivasDeVentasEmpresas` (
  `Id_DirectivaEmp` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Directiva` INT DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_DirectivaEmp`),
  KEY `Inx1` (`Id_Directiva`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `DirectivasDeVentasVendedores` (
  `Id_DirectivaVend` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Directiva` INT DEFAULT NULL,
  `Id_EmpVend` BIGINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_DirectivaVend`),
  KEY `Inx1` (`Id_Directiva`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `DirectivasDeVentasArticulos` (
  `Id_DirectivaArt` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Directiva` INT DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `ValorVariant` VARCHAR(40) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_DirectivaArt`),
  KEY `Inx1` (`Id_Directiva`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `DirectivasDeVentasPtosVtas` (
  `Id_DirectivaPtoVta` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Directiva` INT DEFAULT NULL,
  `Id_PtoVta` BIGINT DEFAULT NULL,
  `ValorVariant` VARCHAR(40) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_DirectivaPtoVta`),
  KEY `Inx1` (`Id_Directiva`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
