-- The database that the end-to-end run opens; the program adds the tables it lacks.
CREATE TABLE GM_ICW (kita varchar, kitb varchar, totalCM float);
INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('A100', 'B200', 45.5);
INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('A100', 'C3''00', 12);
INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('B200', 'C300', 7.25);
