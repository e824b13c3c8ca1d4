-- Contabilidad: configuración por entidad, ejercicios, plan de cuentas, asientos con sus
-- renglones, imputaciones de objetos a cuentas y vínculos de asientos con comprobantes.
-- Guardan los libros de la empresa: se crean cuando faltan y nunca se borran; los grupos y
-- tipos de imputación se cargan una sola vez.
CREATE TABLE IF NOT EXISTS `ContabDatos` (
  `Id_ContabDato` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `PCCantidadNiveles` TINYINT UNSIGNED DEFAULT 5,
  `PCLargoNivel1` TINYINT UNSIGNED DEFAULT 1,
  `PCLargoNivel2` TINYINT UNSIGNED DEFAULT 1,
  `PCLargoNivel3` TINYINT UNSIGNED DEFAULT 1,
  `PCLargoNivel4` TINYINT UNSIGNED DEFAULT 2,
  `PCLargoNivel5` TINYINT UNSIGNED DEFAULT 3,
  `PCLargoNivel6` TINYINT UNSIGNED DEFAULT 3,
  `PCLargoNivel7` TINYINT UNSIGNED DEFAULT 3,
  `MaskCuenta` VARCHAR(20) DEFAULT '#.#.#/##/###',
  `Id_EjercicioActivo` INT DEFAULT 0,
  `ProxNroAsiento` BIGINT DEFAULT 1,
  `Id_CtaDefCptosVenta` BIGINT DEFAULT NULL,
  `Id_CtaDefCptosCompra` BIGINT DEFAULT NULL,
  `PreguntaImputacionCtaNuevoObjeto` BOOLEAN DEFAULT FALSE,
  `GeneraAsientosAuto` BOOLEAN DEFAULT FALSE,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ContabDato`),
  -- One settings row per entity, also when two workstations open accounting at once.
  UNIQUE KEY `Inx2` (`Id_Entidad`),
  KEY `Inx1` (`Estado`, `Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS `ContabEjercicios` (
  `Id_Ejercicio` INT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Periodo` VARCHAR(60) DEFAULT NULL,
  `FDesde` DATE DEFAULT '2010-01-01',
  `FHasta` DATE DEFAULT '2010-12-31',
  `Numero` SMALLINT DEFAULT 1,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Ejercicio`),
  KEY `Inx1` (`Estado`, `Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS `ContabCuentas` (
  `Id_CuentaContab` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Codigo` VARCHAR(20) DEFAULT NULL,
  `Descripcion` VARCHAR(120) DEFAULT NULL,
  `Imputable` BOOLEAN DEFAULT FALSE,
  `Habilitada` BOOLEAN DEFAULT TRUE,
  `SaldoHabitual` ENUM('D','H') DEFAULT 'D',
  `LeyendaDebe` VARCHAR(120) DEFAULT NULL,
  `LeyendaHaber` VARCHAR(120) DEFAULT NULL,
  `Id_CCPadre1` BIGINT DEFAULT NULL,
  `Id_CCPadre2` BIGINT DEFAULT NULL,
  `Id_CCPadre3` BIGINT DEFAULT NULL,
  `Id_CCPadre4` BIGINT DEFAULT NULL,
  `Id_CCPadre5` BIGINT DEFAULT NULL,
  `Id_CCPadre6` BIGINT DEFAULT NULL,
  `Id_CCPadre7` BIGINT DEFAULT NULL,
  `Id_CCPadre8` BIGINT DEFAULT NULL,
  `Id_CCPadre9` BIGINT DEFAULT NULL,
  `Id_CCPadre10` BIGINT DEFAULT NULL,
  `Id_CCPadre11` BIGINT DEFAULT NULL,
  `Id_CCPadre12` BIGINT DEFAULT NULL,
  `Id_CCPadre13` BIGINT DEFAULT NULL,
  `Id_CCPadre14` BIGINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_CuentaContab`),
  KEY `Inx1` (`Estado`, `Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS `ContabAsientos` (
  `Id_Asiento` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Ejercicio` INT DEFAULT NULL,
  `Fecha` DATE DEFAULT NULL,
  `NroAsiento` BIGINT DEFAULT NULL,
  `Concepto` VARCHAR(120) DEFAULT NULL,
  `Divisa` CHAR(1) DEFAULT 'P',
  `CotizacionDivisa` DECIMAL(20,9) DEFAULT 1,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Asiento`),
  KEY `Inx1` (`Estado`, `Id_Entidad`, `Id_Ejercicio`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS `ContabAsientosDetalle` (
  `Id_AsientoDet` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Ejercicio` INT DEFAULT NULL,
  `Fecha` DATE DEFAULT NULL,
  `Id_Asiento` BIGINT DEFAULT NULL,
  `Id_CuentaContab` BIGINT DEFAULT NULL,
  `ValorDebe` DECIMAL(20,9) DEFAULT NULL,
  `ValorHaber` DECIMAL(20,9) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_AsientoDet`),
  KEY `Inx1` (`Estado`, `Id_Entidad`, `Id_Ejercicio`),
  KEY `Inx2` (`Id_Asiento`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- The ledger and the trial balance read the lines of one entity, year and account by date.
CREATE INDEX IF NOT EXISTS `Inx3`
  ON `ContabAsientosDetalle` (`Id_Entidad`, `Id_Ejercicio`, `Id_CuentaContab`, `Fecha`);

CREATE TABLE IF NOT EXISTS `ContabGruposImputacion` (
  `Id_GrupoImputacionContab` SMALLINT NOT NULL AUTO_INCREMENT,
  `Descripcion` VARCHAR(120) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_GrupoImputacionContab`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT IGNORE INTO `ContabGruposImputacion` (`Id_GrupoImputacionContab`, `Descripcion`) VALUES
  (1, 'Impuestos'),
  (2, 'Movimientos Comerciales'),
  (3, 'Finanzas'),
  (4, 'Activo Fijo');

CREATE TABLE IF NOT EXISTS `ContabTiposImputacion` (
  `Id_TipoImputContab` SMALLINT NOT NULL,
  `Id_GrupoImputacionContab` SMALLINT DEFAULT NULL,
  `Descripcion` VARCHAR(60) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_TipoImputContab`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT IGNORE INTO `ContabTiposImputacion`
  (`Id_TipoImputContab`, `Id_GrupoImputacionContab`, `Descripcion`) VALUES
  (1, 1, 'IVA'),
  (2, 1, 'Percepciones'),
  (3, 1, 'Retenciones'),
  (4, 1, 'Conceptos No Gravados'),
  (20, 2, 'Clientes'),
  (21, 2, 'Proveedores'),
  (22, 2, 'Conceptos'),
  (30, 3, 'Cajas'),
  (31, 3, 'Cuentas Bancarias'),
  (40, 3, 'Orígenes Varios'),
  (41, 3, 'Aplicaciones Varias'),
  (42, 3, 'Cheques de Terceros / Otros'),
  (43, 3, 'Diferencias de Cotización'),
  (44, 3, 'Situaciones'),
  (45, 3, 'Causas de Emisión'),
  (46, 4, 'Ajuste por Inflación'),
  (47, 4, 'Causas de Ajuste'),
  (48, 4, 'Causas de Baja'),
  (49, 4, 'Funciones'),
  (50, 4, 'Bienes');

CREATE TABLE IF NOT EXISTS `ContabImputacion` (
  `Id_ImputacionContab` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_GrupoImputacionContab` SMALLINT DEFAULT NULL,
  `Id_TipoImputContab` SMALLINT DEFAULT NULL,
  `Id_Objeto` BIGINT DEFAULT NULL,
  `Id_Provincia` SMALLINT NOT NULL DEFAULT 0,
  `Divisa` CHAR(1) DEFAULT NULL,
  `Codigo` VARCHAR(60) DEFAULT NULL,
  `Descripcion` VARCHAR(120) DEFAULT NULL,
  `Id_CuentaContab1` BIGINT DEFAULT NULL,
  `Id_CuentaContab2` BIGINT DEFAULT NULL,
  `Id_CuentaContab3` BIGINT DEFAULT NULL,
  `Id_CuentaContabAper` BIGINT DEFAULT NULL,
  `Id_CuentaContabCierre` BIGINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ImputacionContab`),
  -- The look-ups take the newest live row of an entity, type and object.
  KEY `Inx2` (`Id_Entidad`, `Id_TipoImputContab`, `Id_Objeto`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS `ContabRAsientosComprobantes` (
  `Id_RAsientoComp` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Asiento` BIGINT DEFAULT NULL,
  `Id_Comp` BIGINT DEFAULT NULL,
  `TipoComp` TINYINT UNSIGNED DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_RAsientoComp`),
  KEY `Inx1` (`Estado`, `Id_Comp`),
  KEY `Inx2` (`Id_Asiento`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- The ledger and the trial balance read the lines of one entity, year and account by date.
CREATE INDEX IF NOT EXISTS `Inx3`
  ON `ContabAsientosDetalle` (`Id_Entidad`, `Id_Ejercicio`, `Id_CuentaContab`, `Fecha`);

-- #incluir routines/Contab.sql
