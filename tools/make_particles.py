#!/usr/bin/env python3
"""Writes the particle descriptions and textures of the halos and trails into res/particle/:
property lists in the stand-in engine's particle format (engine/README.md) and 64 x 64
pictures. The tinted effects use white pictures so that a start colour shows as it is.

Run from anywhere: python3 tools/make_particles.py [output folder, default res/particle]"""

import os
import sys

from pictures import (Canvas, circle, polygon, radial_glow, ring, star, union, wavy_circle,
                      write_plist, write_png)

SIDE = 64
MIDDLE = SIDE / 2
WHITE = (1.0, 1.0, 1.0, 1.0)


def glow(power):
    """A white disc fading out from its centre; a higher power gives a smaller, softer spot."""
    canvas = Canvas(SIDE, SIDE)
    canvas.fill(circle(MIDDLE, MIDDLE, MIDDLE), radial_glow(MIDDLE, MIDDLE, MIDDLE, WHITE, power))
    return canvas


def glowing_ring():
    canvas = Canvas(SIDE, SIDE)
    canvas.fill(ring(MIDDLE, MIDDLE, 24, 10), (1.0, 1.0, 1.0, 0.35))
    canvas.fill(ring(MIDDLE, MIDDLE, 24, 4), WHITE)
    return canvas


def golden_star():
    canvas = Canvas(SIDE, SIDE)
    canvas.fill(star(MIDDLE, MIDDLE + 2, 30, 13, 5), (0.9, 0.6, 0.05, 1.0))
    canvas.fill(star(MIDDLE, MIDDLE + 2, 24, 10, 5), (1.0, 0.85, 0.2, 1.0))
    return canvas


def heart():
    canvas = Canvas(SIDE, SIDE)
    shape = union(circle(21, 24, 13), circle(43, 24, 13), polygon([(9, 29), (55, 29), (32, 56)]))
    canvas.fill(shape, (0.95, 0.3, 0.55, 1.0))
    canvas.fill(circle(19, 20, 4), (1.0, 0.8, 0.88, 1.0))
    return canvas


def sparkle():
    canvas = Canvas(SIDE, SIDE)
    canvas.fill(circle(MIDDLE, MIDDLE, MIDDLE),
                radial_glow(MIDDLE, MIDDLE, MIDDLE, (0.6, 0.85, 1.0, 0.6), 2.0))
    canvas.fill(wavy_circle(MIDDLE, MIDDLE, 14, 12, 4), (0.85, 0.95, 1.0, 1.0))
    return canvas


def description(texture, **keys):
    """A description with the keys every effect shares, overridden by `keys`."""
    values = {
        "totalParticles": 40,
        "duration": -1.0,
        "emissionRate": 20.0,
        "lifespan": 1.0,
        "lifespanVariance": 0.2,
        "angle": 90.0,
        "angleVariance": 360.0,
        "speed": 0.0,
        "speedVariance": 0.0,
        "gravity": [0.0, 0.0],
        "startSize": 64.0,
        "startSizeVariance": 0.0,
        "endSize": 64.0,
        "startColor": [1.0, 1.0, 1.0, 1.0],
        "startColorVariance": [0.0, 0.0, 0.0, 0.0],
        "endColor": [1.0, 1.0, 1.0, 0.0],
        "endColorVariance": [0.0, 0.0, 0.0, 0.0],
        "additiveBlending": True,
        "texture": "res/particle/" + texture,
    }
    values.update(keys)
    return values


PICTURES = {
    "Effect_0016.png": lambda: glow(1.6),
    "Effect_0450.png": glowing_ring,
    "Effect_0474.png": lambda: glow(3.0),
    "2000009.png": golden_star,
    "2000010.png": heart,
    "2000011.png": sparkle,
}

DESCRIPTIONS = {
    # Halo: a soft glow that breathes around the ball.
    "guanghuanB_1.plist": description(
        "Effect_0016.png", totalParticles=30, lifespan=1.5, lifespanVariance=0.3, speed=6.0,
        speedVariance=2.0, startSizeVariance=8.0, endSize=80.0,
        startColor=[1.0, 1.0, 1.0, 0.8]),
    # Halo: rings that widen and fade.
    "guanghuanB_2.plist": description(
        "Effect_0450.png", totalParticles=12, emissionRate=6.0, lifespan=2.0,
        lifespanVariance=0.0, startSize=56.0, endSize=76.0, startColor=[1.0, 1.0, 1.0, 0.6]),
    # Trails: the renderer pulls the particles behind the ball.
    "canying_2.plist": description(
        "Effect_0474.png", totalParticles=60, emissionRate=40.0, lifespan=0.5,
        lifespanVariance=0.1, startSize=56.0, endSize=8.0, startColor=[1.0, 1.0, 1.0, 0.6]),
    "2000009.plist": description(
        "2000009.png", emissionRate=24.0, lifespan=0.8, speed=10.0, speedVariance=4.0,
        startSize=28.0, startSizeVariance=6.0, endSize=4.0, additiveBlending=False),
    "2000010.plist": description(
        "2000010.png", emissionRate=16.0, lifespan=1.0, speed=8.0, speedVariance=3.0,
        startSize=30.0, startSizeVariance=6.0, endSize=10.0, additiveBlending=False),
    "2000011.plist": description(
        "2000011.png", emissionRate=30.0, lifespan=0.7, speed=12.0, speedVariance=5.0,
        startSize=24.0, startSizeVariance=8.0, endSize=2.0),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "res", "particle")
    os.makedirs(folder, exist_ok=True)
    for name, draw in PICTURES.items():
        write_png(os.path.join(folder, name), draw())
    for name, values in DESCRIPTIONS.items():
        write_plist(os.path.join(folder, name), values)


if __name__ == "__main__":
    main()
