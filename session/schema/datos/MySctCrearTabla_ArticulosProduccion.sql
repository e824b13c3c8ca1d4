-- Órdenes de producción: artículos a producir, insumos explotados, costos indirectos y tareas.
-- Vuelve a crear los insumos de artículos, que las órdenes leen.
DROP TABLE IF EXISTS `Articulos_Insumos`;
DROP TABLE IF EXISTS `Produccion`;
DROP TABLE IF EXISTS `ProduccionArticulos`;
DROP TABLE IF EXISTS `ProduccionArticulosInsumos`;
DROP TABLE IF EXISTS `ProduccionArticulosCostosIndirectos`;
DROP TABLE IF EXISTS `ProduccionTareas`;
CREATE TABLE `Articulos_Insumos` (
  `Id_Insumo` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `Id_ArtInsumo` BIGINT DEFAULT NULL,
  `Cantidad` DECIMAL(20,9) DEFAULT 0,
  `Orden` TINYINT UNSIGNED DEFAULT 0,
  `Id_Usuario` SMALLINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Insumo`),
  KEY `Inx2` (`Id_Entidad`, `Id_Articulo`, `Estado`),
  KEY `Inx3` (`Id_ArtInsumo`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `Produccion` (
  `Id_Produccion` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` INT DEFAULT NULL,
  `Id_Comprobante` BIGINT DEFAULT 0,
  `FechaHoraAlta` DATETIME DEFAULT NULL,
  `FechaMaxEntrega` DATETIME DEFAULT NULL,
  `FechaFinalizacion` DATETIME DEFAULT NULL,
  `Descripcion` VARCHAR(80) DEFAULT NULL,
  `TipoFinalidad` TINYINT UNSIGNED DEFAULT 1,
  `Id_CompPedido` BIGINT DEFAULT NULL,
  `Id_DepositoStock` BIGINT DEFAULT 0,
  `Id_EmpResponsable` BIGINT DEFAULT NULL,
  `Observacion` TEXT,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Id_Usuario` INT DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 5,
  PRIMARY KEY (`Id_Produccion`),
  KEY `Inx2` (`Id_Entidad`, `Estado`),
  KEY `Inx3` (`Id_Comprobante`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `ProduccionArticulos` (
  `Id_ProduccionArts` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Produccion` BIGINT DEFAULT NULL,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `FechaHoraAlta` DATETIME DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `Orden` SMALLINT UNSIGNED DEFAULT NULL,
  `Cantidad` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Id_Unidad` TINYINT UNSIGNED DEFAULT NULL,
  `PrecioUnitXInsumos` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `PrecioResultado` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `PrecioResultadoUnit` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Observacion` TEXT,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Id_Usuario` INT DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 5,
  PRIMARY KEY (`Id_ProduccionArts`),
  KEY `Inx2` (`Id_Produccion`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `ProduccionArticulosInsumos` (
  `Id_ProduccionArtsIns` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Produccion` BIGINT DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `Id_ArtInsumo` BIGINT DEFAULT NULL,
  `Nivel` TINYINT UNSIGNED DEFAULT 1,
  `CantidadOriIns` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Cantidad` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Id_Unidad` TINYINT UNSIGNED DEFAULT NULL,
  `CostoUnit` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `CostoXCantidad` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `TieneInsumos` BOOLEAN DEFAULT FALSE,
  `Orden` VARCHAR(80) DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ProduccionArtsIns`),
  KEY `Inx2` (`Id_Produccion`, `Id_Articulo`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `ProduccionArticulosCostosIndirectos` (
  `Id_ProdArtsCostosIndirectos` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Produccion` BIGINT DEFAULT NULL,
  `Id_ProduccionArts` BIGINT DEFAULT NULL,
  `Descripcion` VARCHAR(80) DEFAULT NULL,
  `TipoAplicacionCostoCIF` TINYINT UNSIGNED DEFAULT NULL,
  `Id_CompOrdenTabajo` BIGINT DEFAULT NULL,
  `CostoCIF` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ProdArtsCostosIndirectos`),
  KEY `Inx2` (`Id_Produccion`, `Id_ProduccionArts`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `ProduccionTareas` (
  `Id_ProduccionTareas` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Produccion` BIGINT DEFAULT NULL,
  `FechaHoraAlta` DATETIME DEFAULT NULL,
  `FechaHoraFinalizada` DATETIME DEFAULT NULL,
  `Descripcion` VARCHAR(80) DEFAULT NULL,
  `Imprime` BOOLEAN DEFAULT FALSE,
  `EsObligatoria` BOOLEAN DEFAULT FALSE,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ProduccionTareas`),
  KEY `Inx2` (`Id_Produccion`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Disparadores y rutinas de estas tablas
-- #incluir routines/ArticulosProduccion.sql
